// The tutorials page (the "tutorials" tab).
export function TutorialsPage(_props: { initialTutorialId?: string }) {
  return <section aria-label="Tutorials" data-page="tutorials" />;
}
