// The about page (the "about" tab).
export function AboutPage() {
  return <section aria-label="About" data-page="about" />;
}
