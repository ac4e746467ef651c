export { assetBaseUrl, buildAssetUrl, defaultAssetVersion } from "./assetUrl";
export {
  assetActionLabel,
  assetAvailability,
  clampPercent,
  formatDownloadPercent,
  progressFillStyle,
  type AssetActionLabels,
  type AssetAvailability,
  type AssetFacts,
} from "./availability";
export {
  downloadModelAsset,
  getLocalModelPath,
  listCachedAssetIds,
  type CachedModel,
  type DownloadProgress,
  type DownloadRequest,
} from "./modelCommands";
export { type LibraryDownloadState } from "./downloadState";
export {
  useLibraryDownloads,
  type AssetDownloadInfo,
  type LibraryDownloads,
} from "./useLibraryDownloads";
