import type { ThemeRecord } from "./records";

export const themeRecords: readonly ThemeRecord[] = [
  {
    id: "mini-gallery",
    name: "Mini Gallery",
    description: "免费的六位守灯人迷你展柜。",
    figures: ["kestu1", "kestu2", "kestu4", "kestu5", "kestu6", "kestu7"],
    base: "classic-round",
    backdrop: "gallery-gradient",
  },
  {
    id: "zibbo-troupe",
    name: "Zibbo Troupe",
    description: "六位小宇航员同台的太空展柜。",
    figures: ["zibbo-01", "zibbo-02", "zibbo-03", "zibbo-04", "zibbo-05", "zibbo-06"],
    base: "zibbo-base-02",
    backdrop: "transparent",
  },
  {
    id: "vorrith",
    name: "Vorrith",
    description: "深海梦境里的小怪物展柜。",
    figures: [
      "vorrith-01",
      "vorrith-02",
      "vorrith-03",
      "vorrith-04",
      "vorrith-05",
      "vorrith-06",
      "vorrith-07",
    ],
    base: "classic-round",
    backdrop: "transparent",
  },
  {
    id: "nimbrel-circle",
    name: "宁布尔",
    description: "六位漂浮的小旅人与主题底座。",
    figures: ["nimbrel-01", "nimbrel-02", "nimbrel-03", "nimbrel-04", "nimbrel-05", "nimbrel-06"],
    base: "none",
    backdrop: "transparent",
  },
];

export const showcaseMixedBaseIds: readonly string[] = [
  "classic-round",
  "museum-plinth",
  "acrylic-disk",
  "wooden-stage",
];
