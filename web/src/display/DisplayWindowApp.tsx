// The display window's root, loaded on demand in the "pet" window: for now only the title.
export default function DisplayWindowApp() {
  return <h1 className="p-4 text-lg font-bold text-[#25221F]">Vellicor</h1>;
}
