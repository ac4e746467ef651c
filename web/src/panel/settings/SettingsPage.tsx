// The settings page (the "settings" tab).
export function SettingsPage(_props: { onOpenAbout: () => void }) {
  return <section aria-label="Settings" data-page="settings" />;
}
