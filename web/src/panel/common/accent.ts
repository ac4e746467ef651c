// The control panel's accent: chosen items carry it as a border and a faint tint.
export const accentColor = "#7BC8A8";
export const accentTint = "rgba(123, 200, 168, 0.12)";
