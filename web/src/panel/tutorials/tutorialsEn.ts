import type { TutorialEntry } from "./tutorialEntry";

export const tutorialsEn: readonly TutorialEntry[] = [
  {
    id: "reference-image",
    title: "Create a 3D-Friendly Figure Reference",
    summary: "Clarify silhouette, material, and overlaps before an external 3D tool has to guess.",
    duration: "About 6 minutes",
    steps: [
      {
        id: "define",
        title: "Write a figure brief first",
        body: "Define the character, pose, materials, key colors, accessories, and identifying details. Keep one complete subject and omit complex backgrounds, text, watermarks, or transparent effects.",
        image: "/tutorials/reference-brief.svg",
        imageAlt: "A figure brief diagram separating character, pose, materials, and accessories",
        checks: [
          "One complete subject",
          "Front or three-quarter view",
          "Clear limbs and accessories",
        ],
      },
      {
        id: "render",
        title: "Generate a clean reference",
        body: "Use any image tool or LLM you prefer. Choose a plain background and soft, even light. Front, side, and back views usually make the 3D result more stable.",
        image: "/tutorials/reference-views.svg",
        imageAlt: "Front, side, and back reference views of the same astronaut figure",
        checks: ["Nothing cropped", "No duplicate limbs", "Consistent colors and materials"],
      },
    ],
  },
  {
    id: "external-glb",
    title: "Obtain a Self-Contained GLB Externally",
    summary:
      "Vellicor calls no paid generation service: use any 3D generation or modeling tool you trust.",
    duration: "About 8 minutes",
    steps: [
      {
        id: "handoff",
        title: "Hand the reference to an external 3D tool",
        body: "Request a glTF 2.0 binary GLB with embedded textures. A static collectible does not need a rig; prioritize silhouette, textures, and materials.",
        image: "/tutorials/external-handoff.svg",
        imageAlt: "A reference image flowing through an external 3D tool into a GLB",
        checks: [".glb format", "glTF 2.0", "Textures embedded"],
      },
      {
        id: "export",
        title: "Run a compatibility check before export",
        body: "Avoid neighboring PNG/JPG dependencies and required Draco, Meshopt, or KTX2 decoders. Stay under 80 MiB when practical; 80–150 MiB warns, 150–200 MiB requires confirmation, and over 200 MiB is blocked.",
        image: "/tutorials/glb-checklist.svg",
        imageAlt:
          "A self-contained GLB checklist covering format, textures, extensions, and file size",
        checks: ["No external URI", "No unsupported required extension", "At most 200 MiB"],
      },
    ],
  },
  {
    id: "import-and-tune",
    title: "Import and Tune a Desktop Figure",
    summary:
      "The importer inspects, stages, and previews before registering anything in Custom Figures.",
    duration: "About 5 minutes",
    steps: [
      {
        id: "inspect",
        title: "Choose the GLB in Custom Figures",
        body: "Select Import Figure, then choose a GLB. The inspector reports bytes, meshes, and estimated triangles with an explicit Ready, Warning, Unsupported, or Invalid result.",
        image: "/tutorials/import-flow.svg",
        imageAlt: "The four Vellicor import steps: select, inspect, preview, and save",
        checks: [
          "Read every warning",
          "Confirm large-file memory risk",
          "Do not bypass a failed check",
        ],
      },
      {
        id: "tune",
        title: "Tune it in a real 3D preview",
        body: "Drag left or right, then adjust scale, vertical position, and default rotation. After preview succeeds, save it. The model copy, settings, and thumbnail live outside the downloadable cache.",
        image: "/tutorials/tune-preview.svg",
        imageAlt: "Vellicor figure preview beside scale, position, and rotation controls",
        checks: ["Textures are present", "Feet meet the display plane", "Default angle reads well"],
      },
    ],
  },
  {
    id: "troubleshooting",
    title: "Troubleshoot GLB and Display Problems",
    summary:
      "Respond to the reported category instead of repeatedly exporting the same broken file.",
    duration: "About 7 minutes",
    steps: [
      {
        id: "validation",
        title: "The file is blocked during inspection",
        body: "External resources mean the GLB still needs a neighboring texture or BIN file. An unsupported required extension has to be turned off in the modeling tool before you export again. An invalid file usually has a damaged header, length, or JSON chunk.",
        image: "/tutorials/troubleshoot-validation.svg",
        imageAlt:
          "Three validation failures: external texture, unsupported extension, and damaged GLB",
        checks: [
          "Export one self-contained GLB",
          "Disable required compression",
          "Do not merely rename an extension",
        ],
      },
      {
        id: "display",
        title: "The preview is dark, tiny, or cannot render",
        body: "First open the same GLB in an external viewer. If that works but preview fails, reduce texture resolution and mesh complexity. If it renders in the wrong place, use the preview controls instead of destructively editing the source.",
        image: "/tutorials/troubleshoot-display.svg",
        imageAlt: "A troubleshooting route from external viewer to optimization and display tuning",
        checks: [
          "External viewer opens it",
          "Prefer textures at or below 4096",
          "Keep the original file",
        ],
      },
    ],
  },
];
