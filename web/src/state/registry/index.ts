export * from "./catalogShapes";
export * from "./catalogLookups";
export * from "./petRecord";
export * from "./petRegistry";
