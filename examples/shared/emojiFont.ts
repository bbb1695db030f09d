// Emoji in colour on the canvas. A text font often has outlines of its own for the emoji that
// began as symbols (☕, ✨, ❤): listed after it, the colour emoji font would never draw them. So
// the emoji's code points get a family of their own, made of the system's colour emoji font, put
// first in the games' text styles; every other character comes from the text font.
export const emojiFamily = 'Game Emoji';
export const textFamilies = [emojiFamily, 'system-ui', 'sans-serif'];

const colourEmojiFonts = ['Noto Color Emoji', 'Apple Color Emoji', 'Segoe UI Emoji', 'Twemoji Mozilla'];
const emojiRange = [
  'U+200D', 'U+203C', 'U+2049', 'U+20E3', 'U+2139', 'U+231A-23FF', 'U+24C2', 'U+25AA-25FE',
  'U+2600-27BF', 'U+2934-2935', 'U+2B05-2B55', 'U+3030', 'U+303D', 'U+3297', 'U+3299', 'U+FE0F',
  'U+1F000-1FAFF', 'U+E0020-E007F',
].join(', ');

// Resolves once the family can draw (a canvas draws only with fonts already loaded); on a system
// without a colour emoji font the text font draws what it has.
export async function loadEmojiFont(): Promise<void> {
  const source = colourEmojiFonts.map((name) => `local("${name}")`).join(', ');
  const face = new FontFace(emojiFamily, source, {unicodeRange: emojiRange});
  try {
    document.fonts.add(await face.load());
  } catch {
    // No colour emoji font here.
  }
}
