import { useEffect, useState } from "react";
import { convertFileSrc } from "@/shell";
import { getCustomThumbnailPath } from "@/state/commands";

/**
 * The address of a custom figure's thumbnail, or null. Asked anew whenever the id or the record's
 * update time changes; an answer for an earlier id or time is dropped.
 */
export function useCustomThumbnail(id: string, updatedAt: string): string | null {
  const [address, setAddress] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    setAddress(null);
    getCustomThumbnailPath(id).then(
      (path) => {
        if (current)
          setAddress(typeof path === "string" && path !== "" ? convertFileSrc(path) : null);
      },
      () => {}, // no picture: the card shows the initial
    );
    return () => {
      current = false;
    };
  }, [id, updatedAt]);
  return address;
}
