// Build-time constant: the official asset host's name (see CMake's OFFICIAL_ASSET_HOST).
declare const __OFFICIAL_ASSET_HOST__: string;
