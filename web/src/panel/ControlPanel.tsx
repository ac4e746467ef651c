// The control panel's root: for now only the window's title.
export function ControlPanel() {
  return (
    <main className="flex h-full w-full items-center justify-center bg-[#FFFBF5] text-[#25221F]">
      <h1 className="text-2xl font-bold">Vellicor</h1>
    </main>
  );
}
