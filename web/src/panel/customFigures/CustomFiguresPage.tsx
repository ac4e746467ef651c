// The custom figures page (the "customFigures" tab).
export function CustomFiguresPage(_props: {
  onShowDisplay: () => void;
  onOpenTutorials: () => void;
}) {
  return <section aria-label="Custom Figures" data-page="customFigures" />;
}
