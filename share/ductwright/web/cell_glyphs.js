"use strict";
// The PC's block, shade and line glyphs drawn as shapes that fill their
// cell, so that they join across rows and columns whatever the font.

const BaseRenderLayer = require("xterm/lib/renderer/BaseRenderLayer").BaseRenderLayer;
const Types = require("xterm/lib/renderer/atlas/Types");

// Each line glyph by the lines of its arms: up, right, down, left; 1 a
// single line, 2 a double one.
const kLines = {
  "─": "0101", "│": "1010", "┌": "0110", "┐": "0011", "└": "1100", "┘": "1001",
  "├": "1110", "┤": "1011", "┬": "0111", "┴": "1101", "┼": "1111",
  "═": "0202", "║": "2020", "╒": "0210", "╓": "0120", "╔": "0220", "╕": "0012",
  "╖": "0021", "╗": "0022", "╘": "1200", "╙": "2100", "╚": "2200", "╛": "1002",
  "╜": "2001", "╝": "2002", "╞": "1210", "╟": "2120", "╠": "2220", "╡": "1012",
  "╢": "2021", "╣": "2022", "╤": "0212", "╥": "0121", "╦": "0222", "╧": "1202",
  "╨": "2101", "╩": "2202", "╪": "1212", "╫": "2121", "╬": "2222",
};
// Blocks as [left, top, right, bottom] in halves of the cell.
const kBlocks = { "█": [0, 0, 2, 2], "▀": [0, 0, 2, 1], "▄": [0, 1, 2, 2], "▌": [0, 0, 1, 2], "▐": [1, 0, 2, 2] };
// The shades as the PC's 8 x 16 font draws them: two rows of dots, the
// high bit leftmost, repeated down the cell.
const kShades = { "░": [0x11, 0x44], "▒": [0x55, 0xaa], "▓": [0xdd, 0x77] };

function colourOf(layer, index, fallback) {
  if (index === Types.INVERTED_DEFAULT_COLOR) return fallback === "fg" ? layer._colors.background.css : layer._colors.foreground.css;
  if (index < 256) return layer._colors.ansi[index].css;
  return fallback === "fg" ? layer._colors.foreground.css : layer._colors.background.css;
}

// Rectangles in the cell's pixels: a bar of half-width `half` along an arm,
// from the cell's edge to `reach` past its middle.
function armRect(cell, arm, half, reach) {
  const { x, y, w, h, cx, cy } = cell;
  switch (arm) {
    case 0: return [cx - half, y, 2 * half, cy - y + reach];
    case 1: return [cx - reach, cy - half, x + w - cx + reach, 2 * half];
    case 2: return [cx - half, cy - reach, 2 * half, y + h - cy + reach];
    default: return [x, cy - half, cx - x + reach, 2 * half];
  }
}

function drawLines(ctx, cell, arms, foreground, background) {
  const t = cell.t;
  const halfOf = (kind) => (kind === 2 ? 1.5 * t : kind === 1 ? 0.5 * t : 0);
  // The widest arm across this one, which this one reaches into.
  const across = (arm) => Math.max(halfOf(arms[(arm + 1) % 4]), halfOf(arms[(arm + 3) % 4]));
  const doubleAcross = (arm) => arms[(arm + 1) % 4] === 2 || arms[(arm + 3) % 4] === 2;
  const fill = (style, rect) => { ctx.fillStyle = style; ctx.fillRect(...rect.map(Math.round)); };
  for (let arm = 0; arm < 4; ++arm) {
    if (arms[arm] === 2) fill(foreground, armRect(cell, arm, 1.5 * t, across(arm) || 1.5 * t));
  }
  // The gap between a double line's two strokes runs into a double line
  // across it and stops at a single one.
  for (let arm = 0; arm < 4; ++arm) {
    if (arms[arm] !== 2) continue;
    const reach = doubleAcross(arm) ? 0.5 * t : across(arm) ? -0.5 * t : 1.5 * t;
    fill(background, armRect(cell, arm, 0.5 * t, reach));
  }
  for (let arm = 0; arm < 4; ++arm) {
    if (arms[arm] === 1) fill(foreground, armRect(cell, arm, 0.5 * t, across(arm) || 0.5 * t));
  }
}

// The font's dots scaled to the cell, each on whole pixels (the cell's
// background shows between them), a row's neighbouring dots as one run.
function drawShade(ctx, cell, rows, foreground) {
  const xs = [], ys = [];
  for (let i = 0; i <= 8; ++i) xs.push(cell.x + Math.round((i * cell.w) / 8));
  for (let i = 0; i <= 16; ++i) ys.push(cell.y + Math.round((i * cell.h) / 16));
  ctx.fillStyle = foreground;
  for (let row = 0; row < 16; ++row) {
    const bits = rows[row % 2];
    for (let column = 0; column < 8; ) {
      if (!(bits & (0x80 >> column))) { ++column; continue; }
      let end = column;
      while (end < 8 && bits & (0x80 >> end)) ++end;
      ctx.fillRect(xs[column], ys[row], xs[end] - xs[column], ys[row + 1] - ys[row]);
      column = end;
    }
  }
}

function drawGlyph(layer, terminal, chars, x, y, fg, bg, bold, dim) {
  const bright = terminal.options.drawBoldTextInBrightColors && bold && fg < 8 && fg !== Types.INVERTED_DEFAULT_COLOR;
  const foreground = colourOf(layer, bright ? fg + 8 : fg, "fg");
  const background = colourOf(layer, bg, "bg");
  const w = layer._scaledCellWidth, h = layer._scaledCellHeight;
  const cell = { x: x * w, y: y * h, w, h, cx: x * w + Math.floor(w / 2), cy: y * h + Math.floor(h / 2),
                 t: Math.max(1, Math.round(w / 8)) };
  const ctx = layer._ctx;
  ctx.save();
  if (dim) ctx.globalAlpha = Types.DIM_OPACITY;
  if (kBlocks[chars]) {
    const [left, top, right, bottom] = kBlocks[chars];
    const xs = [cell.x, cell.x + Math.round(w / 2), cell.x + w], ys = [cell.y, cell.y + Math.round(h / 2), cell.y + h];
    ctx.fillStyle = foreground;
    ctx.fillRect(xs[left], ys[top], xs[right] - xs[left], ys[bottom] - ys[top]);
  } else if (kShades[chars]) {
    drawShade(ctx, cell, kShades[chars], foreground);
  } else {
    drawLines(ctx, cell, Array.from(kLines[chars], Number), foreground, background);
  }
  ctx.restore();
}

const fontDrawChars = BaseRenderLayer.prototype.drawChars;
BaseRenderLayer.prototype.drawChars = function (terminal, chars, code, width, x, y, fg, bg, bold, dim, italic) {
  if (kLines[chars] || kBlocks[chars] || kShades[chars]) {
    drawGlyph(this, terminal, chars, x, y, fg, bg, bold, dim);
  } else {
    fontDrawChars.call(this, terminal, chars, code, width, x, y, fg, bg, bold, dim, italic);
  }
};
