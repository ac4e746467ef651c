// The library's series: their titles and order, which series a catalogue figure belongs to, and the
// groupings and counts the library page and the control panel's series bar are drawn from.
import {
  catalogAccessories,
  catalogFigures,
  type CatalogAccessory,
  type CatalogFigure,
} from "../../state/registry";

export type SeriesKey = "custom" | "kestu" | "zibbo" | "vorrith" | "nimbrelFolk";

export interface SeriesInfo {
  order: number;
  zhTitle: string;
  zhDescription: string;
  enTitle: string;
  enDescription: string;
}

/** The series table, in series order. */
export const seriesCatalog: Readonly<Record<SeriesKey, SeriesInfo>> = {
  custom: {
    order: 0,
    zhTitle: "自定义手办",
    zhDescription: "保存在这台电脑上的个人手办，可与官方系列一起陈列。",
    enTitle: "Custom Figures",
    enDescription:
      "Personal figures stored on this computer, ready to display with official series.",
  },
  kestu: {
    order: 1,
    zhTitle: "KESTU 系列",
    zhDescription: "凯斯图主题桌面手办，适合日常桌面陈列。",
    enTitle: "KESTU Series",
    enDescription: "Kestu-themed desktop figures for everyday display.",
  },
  zibbo: {
    order: 2,
    zhTitle: "Zibbo Troupe",
    zhDescription: "宇航员小人主题系列，适合清爽明亮的桌面组合。",
    enTitle: "Zibbo Troupe",
    enDescription: "Tiny astronaut figures for clean, bright desktop arrangements.",
  },
  vorrith: {
    order: 3,
    zhTitle: "Vorrith",
    zhDescription: "沃里斯系列的怪物手办，适合偏深色的展示氛围。",
    enTitle: "Vorrith",
    enDescription: "Dark sea-dream monster figures for moody displays.",
  },
  nimbrelFolk: {
    order: 4,
    zhTitle: "宁布尔",
    zhDescription: "柔和漂浮感的小旅人系列，适合轻盈背景。",
    enTitle: "Nimbrel Folk",
    enDescription: "Soft floating traveler figures for airy backdrops.",
  },
};

/** The five keys in series order. */
export const seriesKeys: readonly SeriesKey[] = (Object.keys(seriesCatalog) as SeriesKey[]).sort(
  (a, b) => seriesCatalog[a].order - seriesCatalog[b].order,
);

export interface SeriesText {
  title: string;
  description: string;
  order: number;
}

/** English for "en", Chinese for any other language. */
export function seriesText(key: SeriesKey, language: string): SeriesText {
  const info = seriesCatalog[key];
  return language === "en"
    ? { title: info.enTitle, description: info.enDescription, order: info.order }
    : { title: info.zhTitle, description: info.zhDescription, order: info.order };
}

export function isSeriesKey(value: unknown): value is SeriesKey {
  return typeof value === "string" && Object.prototype.hasOwnProperty.call(seriesCatalog, value);
}

const kestuNumberedId = /^kestu\d+$/i;

/** A catalogue figure's series; catalogue figures never fall into `custom`. */
export function seriesOfFigure(figure: Pick<CatalogFigure, "id">): SeriesKey {
  const { id } = figure;
  if (kestuNumberedId.test(id) || id === "kestu-chibi") return "kestu";
  if (id.startsWith("zibbo-")) return "zibbo";
  if (id.startsWith("vorrith-")) return "vorrith";
  return "nimbrelFolk";
}

export interface FigureSeriesGroup {
  key: SeriesKey;
  figures: CatalogFigure[];
}

/** Figures grouped by series: groups in series order, figures in catalogue order; empty series left out. */
export function groupFiguresBySeries(
  figures: readonly CatalogFigure[] = catalogFigures,
): FigureSeriesGroup[] {
  const groups = new Map<SeriesKey, CatalogFigure[]>();
  for (const figure of figures) {
    const key = seriesOfFigure(figure);
    const group = groups.get(key);
    if (group) group.push(figure);
    else groups.set(key, [figure]);
  }
  return [...groups.entries()]
    .map(([key, list]) => ({ key, figures: list }))
    .sort((a, b) => seriesCatalog[a.key].order - seriesCatalog[b.key].order);
}

/** Accessories by their series, in catalogue order; one naming no known series is left out. */
export function groupAccessoriesBySeries(
  accessories: readonly CatalogAccessory[] = catalogAccessories,
): Partial<Record<SeriesKey, CatalogAccessory[]>> {
  const groups: Partial<Record<SeriesKey, CatalogAccessory[]>> = {};
  for (const accessory of accessories) {
    if (!isSeriesKey(accessory.seriesId)) continue;
    (groups[accessory.seriesId] ??= []).push(accessory);
  }
  return groups;
}

export interface SeriesCount {
  id: SeriesKey;
  title: string;
  count: number;
  order: number;
}

/** The series bar's entries: `custom` only when the user has figures, then every series with figures. */
export function seriesCounts(
  language: string = "zh",
  customFigureCount: number = 0,
  figures: readonly CatalogFigure[] = catalogFigures,
): SeriesCount[] {
  const entries: SeriesCount[] = [];
  if (customFigureCount > 0) {
    const { title, order } = seriesText("custom", language);
    entries.push({ id: "custom", title, count: customFigureCount, order });
  }
  for (const group of groupFiguresBySeries(figures)) {
    const { title, order } = seriesText(group.key, language);
    entries.push({ id: group.key, title, count: group.figures.length, order });
  }
  return entries.sort((a, b) => a.order - b.order);
}
