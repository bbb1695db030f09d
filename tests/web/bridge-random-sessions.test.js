// Randomized sessions through the real browser into the real bridge: keys, Backspace, arrows,
// selections, compositions (with keys, caret moves and edits inside them), inserted text with
// emojis, the engine's own updates and Enter, in an order drawn from a seed. At every quiet point
// outside a composition, the engine's last word (its own last update, or the last text the bridge
// told it, whichever came later) must equal the input's value, and the page must raise no error.
//
// CI runs a few fixed seeds; NKB_WEB_RANDOM_SEEDS runs others: a count (seeds 1..N) or a list
// ("7,19,40"). A failure names its seed and the steps that led to it.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {CharacterValidation, LineType} = require('./support/codes');
const {openEnginePage, focusField} = require('./support/engine');
const {inputMethod} = require('./support/input-method');

const fixture = useBrowser();

function seedsToRun() {
  const asked = process.env.NKB_WEB_RANDOM_SEEDS;
  if (!asked) return [1, 2, 3];
  if (/^\d+$/.test(asked)) return Array.from({length: Number(asked)}, (_, at) => at + 1);
  return asked.split(',').map(Number);
}

// mulberry32: a small generator whose sequence a seed fixes.
function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    below: (count) => Math.floor(next() * count),
    pick(items) { return items[this.below(items.length)]; },
  };
}

// The fields the sessions run in: free text on several lines with emojis, sentences, and a short
// alphanumeric one whose rules refuse much of what comes.
const fields = [
  {lineType: LineType.multiLineNewline, emojisAllowed: true},
  {
    characterValidation: CharacterValidation.sentence,
    lineType: LineType.multiLineNewline,
    emojisAllowed: true,
  },
  {characterValidation: CharacterValidation.alphanumeric, characterLimit: 12},
];
const typed = ['a', 'B', '1', '.', ' ', ','];
const inserted = ['\u{1F600}', '\u00e9', ' ok', '\u{1F44D}\u{1F3FD}', '\u3042'];
const kanaSteps = ['\u304b', '\u304b\u306a', '\u304b\u306a\u305f'];
const commits = ['\u65e5\u672c', '\u304b\u306a', '\u5b57'];
const arrows = ['ArrowLeft', 'ArrowRight', 'Home', 'End'];

// What each engine's input method can do in a session: set marked texts of the test's choosing
// (GTK's own composes a code point typed in hex, then commits it), and let keys be typed while it
// composes (Firefox's key actions cannot while a TextInputProcessor composes). Text inserted
// without a composition is Chromium's insertText; elsewhere it is the input method's commit.
const abilities = {
  chromium: {marks: true, keysWhileComposing: true},
  firefox: {marks: true, keysWhileComposing: false},
  webkit: {marks: false, keysWhileComposing: false},
};

// The steps of one session: each a description (for the failure's report) and what it does with
// the page and its input method. `inside` marks steps drawn inside a composition, which joins no
// quiet point.
function drawStep(random, field, inside, can) {
  const choices = ['type', 'backspace', 'arrow', 'select', 'insert'];
  if (field.lineType === 2) choices.push('enter');
  if (!inside) choices.push('update', 'compose', 'compose');
  switch (random.pick(choices)) {
    case 'type': {
      const text = Array.from({length: 1 + random.below(3)}, () => random.pick(typed)).join('');
      return {name: `type ${JSON.stringify(text)}`, run: (page) => page.keyboard.type(text)};
    }
    case 'backspace':
      return {name: 'Backspace', run: (page) => page.keyboard.press('Backspace')};
    case 'enter':
      return {name: 'Enter', run: (page) => page.keyboard.press('Enter')};
    case 'arrow': {
      const key = random.pick(arrows);
      const shift = random.below(2) === 1;
      return {
        name: `${shift ? 'Shift+' : ''}${key}`,
        run: async (page) => {
          if (shift) await page.keyboard.down('Shift');
          await page.keyboard.press(key);
          if (shift) await page.keyboard.up('Shift');
        },
      };
    }
    case 'select': {
      const a = random.below(1000);
      const b = random.below(1000);
      return {
        name: `select ${a}/${b}`,
        run: (page) => page.evaluate(
            (a, b) => {
              const element = field;
              const length = element.value.length + 1;
              element.setSelectionRange(
                  Math.min(a % length, b % length), Math.max(a % length, b % length));
            },
            a, b),
      };
    }
    case 'insert': {
      const text = random.pick(inserted);
      return {
        name: `insert ${JSON.stringify(text)}`,
        run: (page, method) => method.commit(text),
      };
    }
    case 'update': {
      const text = Array.from({length: random.below(6)}, () => random.pick(typed)).join('');
      const caret = random.below(text.length + 1);
      return {
        name: `engine update ${JSON.stringify(text)} ${caret}`,
        run: (page) =>
            page.evaluate((text, caret) => engine.update(text, caret, caret), text, caret),
      };
    }
    default: {
      const steps = can.marks ? kanaSteps.slice(0, 1 + random.below(kanaSteps.length)) : [];
      const inner = can.keysWhileComposing ?
          Array.from({length: random.below(3)}, () => drawStep(random, field, true, can)) :
          [];
      const committed = random.pick(commits);
      return {
        name: `compose ${steps.join('/')} [${inner.map((step) => step.name).join(', ')}] ` +
            `commit ${committed}`,
        run: async (page, method) => {
          for (const step of steps) await method.compose(step);
          for (const step of inner) await step.run(page, method);
          await method.commit(committed);
        },
      };
    }
  }
}

// Records the engine's own updates among the callbacks, so that its last word is the latest of
// the two.
function recordEngineUpdates(page) {
  return page.evaluate(() => {
    const update = engine.update.bind(engine);
    engine.update = (text, start, end) => {
      engine.heard.push({callback: 'engineUpdate', text, at: performance.now()});
      update(text, start, end);
    };
    window.lastWord = () => {
      for (let at = engine.heard.length - 1; at >= 0; --at) {
        const call = engine.heard[at];
        if (call.callback === 'engineUpdate' || call.callback === 'onTextEditUpdate') {
          return call.text;
        }
      }
      return '';
    };
  });
}

// Waits until the engine's last word is the input's value (at once after a key; after the next
// pump pass for the engine's update); fails with both when that never comes. The engine hears
// UTF-8, where half an emoji (a selection made by code may split one) reads as U+FFFD.
async function expectAgreement(page, seed, done) {
  try {
    await page.waitForFunction(() => {
      const loneSurrogate =
          /[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;
      return lastWord() === field.value.replace(loneSurrogate, '\ufffd');
    }, {timeout: 3000});
  } catch {
    const state = await page.evaluate(() => ({
                                        engine: lastWord(),
                                        input: field.value,
                                      }));
    assert.fail(
        `seed ${seed}: the engine's last word ${JSON.stringify(state.engine)} is not the ` +
        `input's ${JSON.stringify(state.input)} after:\n  ${done.join('\n  ')}`);
  }
}

for (const seed of seedsToRun()) {
  test(`a random session, seed ${seed}`, async () => {
    const random = generator(seed);
    const field = fields[seed % fields.length];
    const page = await openEnginePage(fixture);
    await focusField(page, field);
    await page.evaluate(() => {
      window.field = document.activeElement;
    });
    await recordEngineUpdates(page);
    const method = await inputMethod(page);
    const done = [`field ${JSON.stringify(field)}`];
    for (let count = 0; count < 25; ++count) {
      const step = drawStep(random, field, false, abilities[fixture.engine]);
      done.push(step.name);
      await step.run(page, method);
      await expectAgreement(page, seed, done);
      assert.deepEqual(page.pageErrors, [], `seed ${seed}: after\n  ${done.join('\n  ')}`);
    }
    await method.close();
  });
}
