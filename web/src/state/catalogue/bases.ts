import { hostedFileDigest } from "./assetDigests";
import type { BaseRecord } from "./records";

const modelBaseVersion = "2026.07.05.1";

/** A downloadable model base: its model folder, host path, version and the hosted file's size and digest. */
function modelBase(id: string, name: string, description: string, swatch: string): BaseRecord {
  const downloadPath = `/static/display-bases/${id}/model.glb`;
  return {
    id,
    name,
    type: "model",
    description,
    swatch,
    model_path: `/models/bases/${id}/model.glb`,
    delivery: "downloadable",
    download_path: downloadPath,
    asset_version: modelBaseVersion,
    ...hostedFileDigest(downloadPath),
  };
}

export const baseRecords: readonly BaseRecord[] = [
  {
    id: "none",
    name: "无底座",
    type: "none",
    description: "只展示手办模型，适合飞行动物、长条模型或自由摆放。",
    swatch: "#FFFFFF",
    delivery: "bundled",
  },
  {
    id: "mixed-rounds",
    name: "圆台混搭",
    type: "procedural",
    description: "使用免费本体内置的轻量程序化圆台，为多手办展柜自动搭配。",
    swatch: "#B9D8C9",
    delivery: "bundled",
  },
  {
    id: "classic-round",
    name: "经典圆台",
    type: "procedural",
    description: "适合单个手办的中性展示底座。",
    swatch: "#D8D3C8",
    delivery: "bundled",
  },
  {
    id: "museum-plinth",
    name: "展馆方台",
    type: "procedural",
    description: "更像展柜陈列，适合 2-4 个手办。",
    swatch: "#D9D2C3",
    delivery: "bundled",
  },
  {
    id: "acrylic-disk",
    name: "亚克力圆盘",
    type: "procedural",
    description: "轻盈透明感，适合鲜艳模型。",
    swatch: "#9ADBE8",
    delivery: "bundled",
  },
  {
    id: "wooden-stage",
    name: "木纹展台",
    type: "procedural",
    description: "温暖桌面感，适合日常摆放。",
    swatch: "#B9855B",
    delivery: "bundled",
  },
  modelBase(
    "kestu3-base",
    "守灯人初版石台",
    "守灯人系列最早的一版米白石台，台面刻着一圈细细的灯纹。",
    "#D9CBB8",
  ),
  modelBase("kestu-base-01", "苔石灯台", "覆着青苔的圆石灯台，适合放在守灯人脚下。", "#9AA77E"),
  modelBase("kestu-base-02", "金穗灯台", "金色麦穗纹的圆台，让灯火看起来更温暖。", "#D4A94D"),
  modelBase("kestu-base-03", "雾蓝灯台", "雾蓝色的低矮圆台，衬出夜里巡灯的安静感。", "#9EB6C4"),
  modelBase("kestu-base-04", "松林灯台", "松林绿的木桩灯台，带一点山间小路的气息。", "#6F8D64"),
  modelBase("kestu-base-05", "岩灰灯台", "岩灰色的方石灯台，稳重耐看，适合任意守灯人。", "#6E6D68"),
  modelBase("kestu-base-06", "霞粉灯台", "晚霞粉的圆台，边缘绕着一圈小小的灯笼挂饰。", "#D88A82"),
  modelBase("zibbo-base-01", "橙色星球底座", "橙色小星球造型的底座，表面点缀着环形山。", "#E9A166"),
  modelBase(
    "zibbo-base-02",
    "薰紫星球底座",
    "薰紫色的小星球底座，是小宇航员们最常用的登陆点。",
    "#C8B8DF",
  ),
  modelBase(
    "zibbo-base-03",
    "薄荷星球底座",
    "薄荷色的小星球底座，上面长着一株太空小芽。",
    "#8CB7AC",
  ),
  modelBase("zibbo-base-04", "晴空星球底座", "晴空蓝的小星球底座，绕着一圈细细的星环。", "#AFC7D8"),
  modelBase("zibbo-base-05", "星云紫底座", "星云紫的圆形着陆台，边缘亮着一圈信号灯。", "#C6B8DE"),
  modelBase(
    "zibbo-base-06",
    "月面蓝底座",
    "月面蓝的着陆平台，适合刚完成任务的小宇航员。",
    "#9AB0C8",
  ),
];
