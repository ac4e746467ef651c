import { en, type Messages } from "./en";
import { zh } from "./zh";

export type { Messages };

/** The control panel's dictionary: the same keys, in the same order, in both languages. */
export const messages: { readonly zh: Messages; readonly en: Messages } = { zh, en };

export type Language = keyof typeof messages;
