import type { TutorialEntry } from "./tutorialEntry";

export const tutorialsZh: readonly TutorialEntry[] = [
  {
    id: "reference-image",
    title: "做一张适合转 3D 的手办参考图",
    summary: "先把轮廓、材质和遮挡关系说清楚，别让外部 3D 工具去猜。",
    duration: "约 6 分钟",
    steps: [
      {
        id: "define",
        title: "先写一份手办说明",
        body: "写清角色、姿势、材质、主色、配件和辨识细节。只保留一个完整主体，不要复杂背景、文字、水印或透明效果。",
        image: "/tutorials/reference-brief.svg",
        imageAlt: "把角色、姿势、材质和配件分开说明的手办说明图",
        checks: ["一个完整主体", "正面或四分之三视角", "四肢和配件清晰"],
      },
      {
        id: "render",
        title: "生成一张干净的参考图",
        body: "使用你喜欢的任意图像工具或大语言模型。选择纯色背景和柔和均匀的光线。正面、侧面和背面三视图通常能让 3D 结果更稳定。",
        image: "/tutorials/reference-views.svg",
        imageAlt: "同一个宇航员手办的正面、侧面和背面参考视图",
        checks: ["没有被裁切", "没有多余的肢体", "颜色和材质前后一致"],
      },
    ],
  },
  {
    id: "external-glb",
    title: "用外部工具获得自包含 GLB",
    summary: "本应用不调用任何付费生成服务，你可以使用自己信任的任意 3D 生成或建模工具。",
    duration: "约 8 分钟",
    steps: [
      {
        id: "handoff",
        title: "把参考图交给外部 3D 工具",
        body: "要求导出内嵌贴图的 glTF 2.0 二进制 GLB。静态收藏手办不需要骨骼绑定，优先保证轮廓、贴图和材质。",
        image: "/tutorials/external-handoff.svg",
        imageAlt: "参考图经过外部 3D 工具变成 GLB 的流程",
        checks: [".glb 格式", "glTF 2.0", "贴图已内嵌"],
      },
      {
        id: "export",
        title: "导出前先做兼容性检查",
        body: "不要依赖旁边的 PNG/JPG 文件，也不要使用必需的 Draco、Meshopt 或 KTX2 解码器。尽量控制在 80 MiB 以内；80–150 MiB 会给出警告，150–200 MiB 需要确认，超过 200 MiB 会被拦下。",
        image: "/tutorials/glb-checklist.svg",
        imageAlt: "自包含 GLB 检查清单：格式、贴图、扩展和文件大小",
        checks: ["没有外部 URI", "没有不支持的必需扩展", "不超过 200 MiB"],
      },
    ],
  },
  {
    id: "import-and-tune",
    title: "导入并调整桌面手办",
    summary: "导入器会先检查、暂存并预览，之后才会把手办登记到自定义手办中。",
    duration: "约 5 分钟",
    steps: [
      {
        id: "inspect",
        title: "在自定义手办中选择 GLB",
        body: "点击“导入手办”，再选择一个 GLB。检查器会报告字节数、网格数和估算的三角面数，并明确给出检查通过、有提示、暂不支持或文件无效的结果。",
        image: "/tutorials/import-flow.svg",
        imageAlt: "Vellicor 的四个导入步骤：选择、检查、预览和保存",
        checks: ["阅读每一条提示", "确认大文件的内存风险", "不要绕过未通过的检查"],
      },
      {
        id: "tune",
        title: "在真实的 3D 预览中调整",
        body: "左右拖动查看，再调整缩放、垂直位置和默认旋转。预览成功后保存。模型副本、设置和缩略图都保存在可下载缓存之外。",
        image: "/tutorials/tune-preview.svg",
        imageAlt: "Vellicor 手办预览，旁边是缩放、位置和旋转控件",
        checks: ["贴图正常显示", "脚底贴合展示平面", "默认角度好看"],
      },
    ],
  },
  {
    id: "troubleshooting",
    title: "排查 GLB 与显示问题",
    summary: "根据报告的问题类别对症处理，而不是反复导出同一个有问题的文件。",
    duration: "约 7 分钟",
    steps: [
      {
        id: "validation",
        title: "文件在检查时被拦下",
        body: "“外部资源”表示这个 GLB 仍然需要旁边的贴图或 BIN 文件；不支持的必需扩展要先在建模工具中关闭，再重新导出；文件无效通常是文件头、长度或 JSON 块已损坏。",
        image: "/tutorials/troubleshoot-validation.svg",
        imageAlt: "三种检查失败：外部贴图、不支持的扩展和损坏的 GLB",
        checks: ["导出一个自包含 GLB", "关闭必需的压缩", "不要只改扩展名"],
      },
      {
        id: "display",
        title: "预览发暗、过小或无法渲染",
        body: "先用外部查看器打开同一个 GLB。如果那里正常而预览失败，就降低贴图分辨率和网格复杂度。如果显示位置不对，请用预览控件调整，而不是破坏性地修改源文件。",
        image: "/tutorials/troubleshoot-display.svg",
        imageAlt: "从外部查看器到优化再到显示调整的排查路线",
        checks: ["外部查看器能打开", "贴图最好不超过 4096", "保留原始文件"],
      },
    ],
  },
];
