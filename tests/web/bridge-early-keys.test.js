// Keys typed at once after the tap that asks for the keyboard, before any keyboard is up: each is
// judged as a key typed later would be, and the first edit completes the show, so that a desktop
// player's keys reach the game at once.
'use strict';

const assert = require('node:assert/strict');
const {test, useBrowser} = require('./support/fixture');
const {CharacterValidation, RefusedReason} = require('./support/codes');
const {openEnginePage, focusField, heard} = require('./support/engine');
const {engineTextBecomes, refusals, callbackNames} = require('./support/typing');

const fixture = useBrowser();

// The game's tap handler on its canvas asks for the keyboard for a field of `configuration`.
function showOnTap(page, configuration) {
  return page.evaluate((configuration) => {
    document.getElementById('game').addEventListener(
        'touchend', () => engine.show('', 0, 0, configuration), {once: true});
  }, configuration);
}

const cases = [
  {mode: 'Integer, limit 3',
   configuration: {characterValidation: CharacterValidation.integer, characterLimit: 3},
   keys: '12a345', text: '123',
   refused: [RefusedReason.validation, RefusedReason.limit, RefusedReason.limit]},
  {mode: 'Decimal, limit 4',
   configuration: {characterValidation: CharacterValidation.decimal, characterLimit: 4},
   keys: '1.2.34', text: '1.23', refused: [RefusedReason.validation, RefusedReason.limit]},
  {mode: 'EmailAddress', configuration: {characterValidation: CharacterValidation.emailAddress},
   keys: 'a@b@c', text: 'a@bc',
   refused: [RefusedReason.validation]},
  {mode: 'Name, limit 5',
   configuration: {characterValidation: CharacterValidation.name, characterLimit: 5},
   keys: 'al  bertx', text: 'Al Be',
   refused: [
     RefusedReason.validation, RefusedReason.limit, RefusedReason.limit, RefusedReason.limit,
   ]},
];

test('the same keys give the same text typed at once after the tap or once the keyboard is up',
     {notIn: {webkit: 'WebKit\'s driver raises no touch events'}}, async (t) => {
       for (const {mode, configuration, keys, text, refused} of cases) {
         await t.test(mode, async () => {
           const early = await openEnginePage(fixture);
           await showOnTap(early, configuration);
           await early.touchscreen.tap(100, 100);
           await early.keyboard.type(keys);  // no keyboard has come up
           assert.deepEqual(
               await engineTextBecomes(early, text), {text, start: text.length, end: text.length});
           assert.deepEqual(await refusals(early), refused);
           assert.deepEqual(
               (await callbackNames(early, ['onKeyboardShow', 'onTextEditUpdate']))[0],
               'onKeyboardShow');

           const late = await openEnginePage(fixture);
           await focusField(late, configuration);
           await late.keyboard.type(keys);
           assert.deepEqual(
               await engineTextBecomes(late, text), {text, start: text.length, end: text.length});
           assert.deepEqual(await refusals(late), refused);
         });
       }
     });

test('on a desktop, a key typed right after the click reaches the game at the next pump pass',
     async () => {
       // Counts the runs of the page's timers (the main queue's timer runs each pump pass), and
       // notes at each callback how many had run.
       const page = await openEnginePage(fixture, async (page) => {
         await page.setViewport({width: 1280, height: 800});
         await page.evaluateOnNewDocument(() => {
           window.timerRuns = 0;
           const setTimeout = window.setTimeout;
           window.setTimeout = (callback, delay, ...rest) => setTimeout(() => {
             ++window.timerRuns;
             callback(...rest);
           }, delay);
         });
       });
       await page.evaluate(() => {
         const push = engine.heard.push.bind(engine.heard);
         engine.heard.push = (call) => push(Object.assign(call, {runs: window.timerRuns}));
         document.getElementById('game').addEventListener(
             'click', () => engine.show('', 0, 0, {}), {once: true});
         window.addEventListener('keydown', () => {
           if (window.runsAtKey === undefined) window.runsAtKey = window.timerRuns;
         }, true);
       });
       await page.mouse.click(100, 100);
       await page.keyboard.type('g');
       await engineTextBecomes(page, 'g');
       const runsAtKey = await page.evaluate(() => window.runsAtKey);
       const [show] = await heard(page, 'onKeyboardShow');
       const [text] = await heard(page, 'onTextEditUpdate');
       assert.deepEqual(
           await callbackNames(page, ['onKeyboardShow', 'onTextEditUpdate']),
           ['onKeyboardShow', 'onTextEditUpdate']);
       // The same pass brought both, within a run or two of the timer after the key (it may fire
       // a moment early and wait again): a show that waited for a keyboard would run out fifteen
       // passes first.
       assert.equal(show.runs, text.runs);
       assert.ok(text.runs - runsAtKey <= 2, `${text.runs - runsAtKey} timer runs after the key`);
       const heights = await heard(page, 'onKeyboardHeightChanged');
       assert.ok(heights.every((call) => call.values[0] === 0), JSON.stringify(heights));
       assert.deepEqual(page.pageErrors, []);
     });
