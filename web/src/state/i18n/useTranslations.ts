import { usePetStore } from "../store/usePetStore";
import { messages, type Messages } from "./messages";

/** The dictionary of the store's current language; the caller re-renders when it changes. */
export function useTranslations(): Messages {
  const language = usePetStore((state) => state.language);
  return messages[language] ?? messages.en;
}
