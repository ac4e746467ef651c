import { describe, expect, it, vi } from "vitest";
import { loadTrackSource, type TrackSourceDeps } from "./trackSource";

const url = "asset://localhost/%2Fres%2Ftrack-04.mp3";

function deps(inShell: boolean, status = 200): TrackSourceDeps & { revoked: string[] } {
  const revoked: string[] = [];
  return {
    revoked,
    inShell: () => inShell,
    fetch: vi.fn(async () => new Response(new Uint8Array([73, 68, 51]), { status })),
    createObjectURL: (blob) => `blob:kestu://localhost/${blob.size}`,
    revokeObjectURL: (address) => revoked.push(address),
  };
}

describe("loadTrackSource", () => {
  it("plays the address itself outside the shell", async () => {
    const d = deps(false);
    const source = await loadTrackSource(url, d);
    expect(source.src).toBe(url);
    expect(d.fetch).not.toHaveBeenCalled();
  });

  it("inside the shell fetches the track into a blob: address that is released once", async () => {
    const d = deps(true);
    const source = await loadTrackSource(url, d);
    expect(d.fetch).toHaveBeenCalledWith(url);
    expect(source.src).toBe("blob:kestu://localhost/3");
    source.release();
    source.release();
    expect(d.revoked).toEqual(["blob:kestu://localhost/3"]);
  });

  it("fails when the host refuses the track", async () => {
    await expect(loadTrackSource(url, deps(true, 404))).rejects.toThrow(
      "Background music track could not be read: 404",
    );
  });
});
