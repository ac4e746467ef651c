// Writes compressed copies of a shipped figure: one with Draco geometry, one with Meshopt
// buffers, so a test can load them through three's decoders under the page's security policy.
import { NodeIO } from "@gltf-transform/core";
import {
  ALL_EXTENSIONS,
  EXTMeshoptCompression,
  KHRDracoMeshCompression,
} from "@gltf-transform/extensions";
import draco3d from "draco3d";
import { MeshoptEncoder } from "meshoptimizer";
import path from "node:path";

const compressions = {
  draco: KHRDracoMeshCompression,
  meshopt: EXTMeshoptCompression,
};

/** Writes `<dir>/<name>.glb` for each compression; answers {draco, meshopt} paths. */
export async function writeCompressedModels(sourcePath, dir) {
  await MeshoptEncoder.ready;
  const io = new NodeIO().registerExtensions(ALL_EXTENSIONS).registerDependencies({
    "draco3d.encoder": await draco3d.createEncoderModule(),
    "meshopt.encoder": MeshoptEncoder,
  });
  const written = {};
  for (const [name, extension] of Object.entries(compressions)) {
    const document = await io.read(sourcePath);
    document.createExtension(extension).setRequired(true);
    written[name] = path.join(dir, `${name}.glb`);
    await io.write(written[name], document);
  }
  return written;
}
