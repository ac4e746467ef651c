// A minimal RFB (VNC) client for Xvnc: just enough of the protocol to set a screen layout.
import fs from "node:fs";
import net from "node:net";
import { assert, waitFor } from "./support.mjs";

/**
 * Lays the screen out as several monitors: a VNC client's SetDesktopSize request to Xvnc, which
 * gives each screen of the layout a RandR output of its own (GDK then lists them as monitors).
 */
export async function setVncLayout(socketPath, monitors) {
  await waitFor(() => fs.existsSync(socketPath), "the VNC server's socket");
  const socket = net.createConnection(socketPath);
  let buffer = Buffer.alloc(0);
  let wake = () => undefined;
  socket.on("data", (chunk) => {
    buffer = Buffer.concat([buffer, chunk]);
    wake();
  });
  const read = async (n) => {
    while (buffer.length < n) await new Promise((resolve) => (wake = resolve));
    const head = buffer.subarray(0, n);
    buffer = buffer.subarray(n);
    return head;
  };
  await read(12); // protocol version
  socket.write("RFB 003.008\n");
  const types = await read(1);
  await read(types[0]);
  socket.write(Buffer.from([1])); // security: none
  assert((await read(4)).readUInt32BE(0) === 0, "the VNC server refused the connection");
  socket.write(Buffer.from([1])); // shared
  const init = await read(24);
  await read(init.readUInt32BE(20));
  const width = Math.max(...monitors.map((m) => m.x + m.width));
  const height = Math.max(...monitors.map((m) => m.y + m.height));
  const message = Buffer.alloc(8 + 16 * monitors.length);
  message.writeUInt8(251, 0); // SetDesktopSize
  message.writeUInt16BE(width, 2);
  message.writeUInt16BE(height, 4);
  message.writeUInt8(monitors.length, 6);
  monitors.forEach((m, i) => {
    const at = 8 + 16 * i;
    message.writeUInt32BE(i + 1, at);
    message.writeUInt16BE(m.x, at + 4);
    message.writeUInt16BE(m.y, at + 6);
    message.writeUInt16BE(m.width, at + 8);
    message.writeUInt16BE(m.height, at + 10);
  });
  // The server answers a layout with an ExtendedDesktopSize update, which the client must accept.
  const encodings = Buffer.alloc(8);
  encodings.writeUInt8(2, 0); // SetEncodings
  encodings.writeUInt16BE(1, 2);
  encodings.writeInt32BE(-308, 4); // ExtendedDesktopSize
  socket.write(encodings);
  socket.write(message);
  return socket;
}
