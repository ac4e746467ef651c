// A catalogue figure's thumbnail; its emoji stands in when there is no picture or it fails to load.
import { useState } from "react";

export function FigurePicture(props: { thumbnailPath: string; emoji: string; className?: string }) {
  const [failedPath, setFailedPath] = useState<string | null>(null);
  const showImage = props.thumbnailPath !== "" && failedPath !== props.thumbnailPath;
  return (
    <div
      className={`flex items-center justify-center overflow-hidden bg-[#F6F0E6] ${props.className ?? ""}`}
    >
      {showImage ? (
        <img
          src={props.thumbnailPath}
          alt=""
          loading="lazy"
          draggable={false}
          className="h-full w-full object-contain"
          onError={() => setFailedPath(props.thumbnailPath)}
        />
      ) : (
        <span aria-hidden="true" className="select-none text-4xl">
          {props.emoji}
        </span>
      )}
    </div>
  );
}
