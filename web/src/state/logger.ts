// The front end's console logger: one prefix on every entry; debug entries are dropped.
const PREFIX = "[KESTU Desktop]";

export const logger = {
  error(message: unknown, ...details: unknown[]): void {
    console.error(PREFIX, message, ...details);
  },
  warn(message: unknown, ...details: unknown[]): void {
    console.warn(PREFIX, message, ...details);
  },
  debug(_message: unknown, ..._details: unknown[]): void {},
};
