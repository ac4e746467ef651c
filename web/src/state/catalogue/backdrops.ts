import type { BackdropRecord } from "./records";

export const backdropRecords: readonly BackdropRecord[] = [
  {
    id: "transparent",
    name: "透明桌面",
    type: "transparent",
    description: "完全融入桌面背景。",
    swatch: "#F7F7F2",
  },
  {
    id: "soft-gradient",
    name: "柔和渐变",
    type: "gradient",
    description: "轻柔浅色渐变，适合截图和展柜预览。",
    gradientFrom: "#F8F3EA",
    gradientTo: "#DDEBE4",
    swatch: "#E7EEE7",
  },
  {
    id: "gallery-gradient",
    name: "展馆灯光",
    type: "gradient",
    description: "偏展厅灯光的浅色渐变背景。",
    gradientFrom: "#F3EEE3",
    gradientTo: "#CBD9E8",
    swatch: "#DCE2E6",
  },
  {
    id: "warm-solid",
    name: "暖灰背景",
    type: "solid",
    description: "低干扰暖灰色背景。",
    color: "#D8D3C8",
    swatch: "#D8D3C8",
  },
];
