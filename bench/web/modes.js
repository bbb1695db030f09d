// The work that bench/keystroke.cpp times, as the browser driver repeats it: per validation mode
// (in the native benchmark's order, its first argument), the keyboard's configuration, the text
// it is shown (`fill` repeated to the size, `patches` written over it) and the key typed at its
// end.
'use strict';

const modes = [
  {name: 'None', configuration: '{}', fill: 'lorem ipsum ', key: 'x'},
  {name: 'Integer', configuration: '{"characterValidation":1}', fill: '1234567890', key: '5'},
  // A valid address has one at sign.
  {
    name: 'EmailAddress',
    configuration: '{"characterValidation":5}',
    fill: 'abc.def',
    key: 'g',
    patches: {1: '@'},
  },
  // At most one full stop: an occurrence condition over the whole text.
  {
    name: 'CustomOccurrences',
    configuration: JSON.stringify({
      characterValidation: 8,
      characterValidatorJSON: JSON.stringify({
        rules: [{
          conditions: [
            {conditionOperator: 0, conditionIntValue1: 46},
            {conditionOperator: 18, conditionIntValue2: 1},
          ],
          action: 1,
        }],
      }),
    }),
    // One full stop: a text the rule keeps as it is.
    fill: 'abc def ',
    key: 'g',
    patches: {1: '.'},
  },
];

module.exports = {modes};
