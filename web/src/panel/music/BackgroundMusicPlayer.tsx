// The background music player of the control panel; it draws nothing.
export function BackgroundMusicPlayer() {
  return null;
}
