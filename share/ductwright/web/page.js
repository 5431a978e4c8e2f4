"use strict";
// The web page's terminal: Debian's xterm.js at 80 x 25 on the door's
// WebSocket, bundled with this file into ductwright.js when the door is built.

require("./cell_glyphs");
const Terminal = require("xterm/lib/public/Terminal").Terminal;

const kColumns = 80;
const kRows = 25;

// The door speaks code page 437. Bytes below 32 stay controls (ESC, CR, LF,
// backspace, bell); the upper half becomes the glyphs a PC shows.
const kHighHalf = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
const kGlyphs = [];
for (let byte = 0; byte < 128; ++byte) kGlyphs.push(String.fromCharCode(byte));
kGlyphs[127] = "\u2302";
for (const glyph of kHighHalf) kGlyphs.push(glyph);
const kByteOf = new Map(kGlyphs.map((glyph, byte) => [glyph, byte]));

function textOf(bytes) {
  let text = "";
  for (const byte of bytes) text += kGlyphs[byte];
  return text;
}

// What a key gives, as the door's bytes; characters it has no byte for are dropped.
function bytesOf(text) {
  const bytes = [];
  for (const character of text) {
    const code = character.codePointAt(0);
    if (code < 128) bytes.push(code);
    else if (kByteOf.has(character)) bytes.push(kByteOf.get(character));
  }
  return new Uint8Array(bytes);
}

const kFont = "'DejaVu Sans Mono', 'Liberation Mono', 'Courier New', monospace";
const frame = document.getElementById("terminal");
const status = document.getElementById("status");
const keys = document.getElementById("keys");

// The on-screen keys, for a touch screen with no keyboard: what the game
// asks for. A key takes no focus, so a keyboard on screen stays as it is.
const kKeys = [..."ABCDEFGHIJ0123456789YNKXQ"].map((key) => [key, key]).concat([["Enter", "\r", "wide3"], ["Esc", "\x1b", "wide2"]]);
for (const [label, bytes, width] of kKeys) {
  const button = document.createElement("button");
  button.type = "button";
  button.tabIndex = -1;
  button.textContent = label;
  if (width) button.className = width;
  button.addEventListener("mousedown", (event) => event.preventDefault());
  button.addEventListener("click", () => sendBytes(bytesOf(bytes)));
  keys.appendChild(button);
}

// A cell at a font size, in CSS pixels, as xterm.js measures and rounds it.
function cellAt(size) {
  const probe = document.createElement("span");
  probe.style.cssText = "display: inline-block; position: absolute; visibility: hidden; line-height: normal";
  probe.style.fontFamily = kFont;
  probe.style.fontSize = size + "px";
  probe.textContent = "W";
  document.body.appendChild(probe);
  const box = probe.getBoundingClientRect();
  probe.remove();
  const ratio = window.devicePixelRatio;
  return { width: Math.floor(box.width * ratio) / ratio, height: Math.ceil(Math.ceil(box.height) * ratio) / ratio };
}

// Cells narrower than this are widened by spacing where the window has room:
// a phone turned sideways has the width but not the height.
const kLeastCellWidth = 8;
// What the on-screen keys take at least when they sit under the screen.
const kKeyRowsHeight = 3 * 44 + 8;

// The largest whole font size at which the 80 x 25 cells fit the window
// beside the frame's border, the status line and the on-screen keys, and
// the spacing that widens small cells; measured before drawing, since every
// new size costs xterm.js a new set of glyphs.
function fittingSize() {
  const style = getComputedStyle(status);
  const border = 2 * parseFloat(getComputedStyle(frame).borderTopWidth);
  const keysShown = getComputedStyle(keys).display !== "none";
  const keysBeside = keysShown && getComputedStyle(document.body).flexDirection === "row";
  const width = window.innerWidth - border - (keysBeside ? keys.offsetWidth : 0);
  const height = window.innerHeight - border - status.offsetHeight - parseFloat(style.marginTop) -
                 parseFloat(style.marginBottom) - (keysShown && !keysBeside ? kKeyRowsHeight : 0);
  const spacingAt = (cell) => Math.max(0, Math.min(kLeastCellWidth - cell.width, Math.floor(width / kColumns - cell.width)));
  const fits = (size) => {
    const cell = cellAt(size);
    return kColumns * (cell.width + spacingAt(cell)) <= width && kRows * cell.height <= height;
  };
  const reference = cellAt(16);
  let size = Math.floor(16 * Math.min(width / (kColumns * reference.width), height / (kRows * reference.height))) + 1;
  while (size > 6 && !fits(size)) --size;
  size = Math.max(size, 6);
  return { size, spacing: Math.round(spacingAt(cellAt(size))) };
}
const fitted = fittingSize();

const terminal = new Terminal({
  cols: kColumns,
  rows: kRows,
  scrollback: 0,
  fontFamily: kFont,
  fontSize: fitted.size,
  letterSpacing: fitted.spacing,
  lineHeight: 1,
  // Glyphs drawn when first shown: the default atlas draws every ASCII glyph
  // in every colour up front, most of a second without a GPU.
  experimentalCharAtlas: "dynamic",
  cursorBlink: true,
  // The PC's sixteen text colours.
  theme: {
    background: "#000000", foreground: "#aaaaaa", cursor: "#aaaaaa",
    black: "#000000", blue: "#0000aa", green: "#00aa00", cyan: "#00aaaa",
    red: "#aa0000", magenta: "#aa00aa", yellow: "#aa5500", white: "#aaaaaa",
    brightBlack: "#555555", brightBlue: "#5555ff", brightGreen: "#55ff55", brightCyan: "#55ffff",
    brightRed: "#ff5555", brightMagenta: "#ff55ff", brightYellow: "#ffff55", brightWhite: "#ffffff",
  },
});
terminal.open(frame);
window.addEventListener("resize", () => {
  const { size, spacing } = fittingSize();
  if (spacing !== terminal.getOption("letterSpacing")) terminal.setOption("letterSpacing", spacing);
  if (size !== terminal.getOption("fontSize")) terminal.setOption("fontSize", size);
});

// The page has nothing else to type into: a click or a key anywhere gives
// the terminal its keyboard back.
terminal.focus();
terminal.on("blur", () => setTimeout(() => terminal.focus(), 0));
for (const type of ["mousedown", "mouseup", "click"]) {
  document.addEventListener(type, (event) => {
    if (!keys.contains(event.target) && !terminal._core.isFocused) terminal.focus();
  }, true);
}
// A key pressed elsewhere is the terminal's too: its keypress, which gives
// the characters, already goes to the terminal once it has the focus.
document.addEventListener("keydown", (event) => {
  if (terminal._core.isFocused) return;
  terminal.focus();
  terminal._core._keyDown(event);
}, true);
window.addEventListener("focus", () => terminal.focus());

const scheme = location.protocol === "https:" ? "wss://" : "ws://";
const socket = new WebSocket(scheme + location.host + "/websockify", ["binary"]);
socket.binaryType = "arraybuffer";
let connectedAt = null;
socket.onopen = () => {
  connectedAt = performance.now();
  status.textContent = "Connected: type here.";
};
socket.onmessage = (event) => terminal.write(textOf(new Uint8Array(event.data)));
socket.onclose = () => { status.textContent = "The connection is closed. Reload the page to play again."; };
function sendBytes(bytes) {
  if (socket.readyState === WebSocket.OPEN) socket.send(bytes);
}
terminal.on("data", (text) => sendBytes(bytesOf(text)));


// The screen's rows as text, for whoever looks at the page from outside.
window.ductwright = {
  rows() {
    const buffer = terminal._core.buffer;
    const rows = [];
    for (let row = 0; row < terminal.rows; ++row) rows.push(buffer.translateBufferLineToString(buffer.ydisp + row, true));
    return rows;
  },
  // Where the cells are on the page, in CSS pixels.
  grid() {
    const box = terminal._core.screenElement.getBoundingClientRect();
    const cell = terminal._core.renderer.dimensions;
    return { left: box.left, top: box.top, cellWidth: cell.actualCellWidth, cellHeight: cell.actualCellHeight };
  },
  write(text) { terminal.write(text); },
  get open() { return socket.readyState === WebSocket.OPEN; },
  get url() { return socket.url; },
  get input() { return terminal._core.textarea; },
  get connectedAt() { return connectedAt; },
};
