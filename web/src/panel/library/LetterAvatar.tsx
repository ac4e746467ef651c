// Placeholder picture of a user's figure that has no thumbnail: its initial on a warm tile.

/** The first code point of the trimmed name, upper-cased for the locale; "P" for an empty name. */
export function letterAvatarInitial(name: string): string {
  const first = Array.from(name.trim())[0];
  return first === undefined ? "P" : first.toLocaleUpperCase();
}

export function LetterAvatar(props: { name: string; className?: string }) {
  return (
    <div
      aria-hidden="true"
      className={`flex h-full w-full select-none items-center justify-center bg-gradient-to-br from-[#F3E3CF] to-[#E2CFB6] text-3xl font-bold text-[#6B5B4A] ${props.className ?? ""}`}
    >
      {letterAvatarInitial(props.name)}
    </div>
  );
}
