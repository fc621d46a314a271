// The page's names of the keys (KeyboardEvent.code) and the USB HID usages they give, read out
// of the page's library as emscripten would merge it.
//
//   node tests/platform/web_key_usages_test.mjs platform/web/web_library.js
import {readFileSync} from 'node:fs';
import {runInNewContext} from 'node:vm';

const library = {};
runInNewContext(readFileSync(process.argv[2], 'utf8'), {
  LibraryManager: {library},
  mergeInto: (target, source) => Object.assign(target, source),
});
const usages = library.$ZoltWeb.hidUsages;

const failures = [];
const expect = (name, usage) => {
  if (usages[name] !== usage) failures.push(`${name} gives ${usages[name]}, not ${usage}`);
};
// Runs of keys whose usages follow each other.
const runs = [
  ['ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split('').map((letter) => 'Key' + letter), 0x04],
  ['1234567890'.split('').map((digit) => 'Digit' + digit), 0x1E],
  [Array.from({length: 12}, (_, i) => 'F' + (i + 1)), 0x3A],
  ['123456789'.split('').map((digit) => 'Numpad' + digit).concat(['Numpad0']), 0x59],
  [['Enter', 'Escape', 'Backspace', 'Tab', 'Space', 'Minus', 'Equal', 'BracketLeft',
    'BracketRight', 'Backslash'], 0x28],
  [['Semicolon', 'Quote', 'Backquote', 'Comma', 'Period', 'Slash', 'CapsLock'], 0x33],
  [['PrintScreen', 'ScrollLock', 'Pause', 'Insert', 'Home', 'PageUp', 'Delete', 'End',
    'PageDown', 'ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowUp', 'NumLock', 'NumpadDivide',
    'NumpadMultiply', 'NumpadSubtract', 'NumpadAdd', 'NumpadEnter'], 0x46],
  [['NumpadDecimal', 'IntlBackslash', 'ContextMenu'], 0x63],
  [['ControlLeft', 'ShiftLeft', 'AltLeft', 'MetaLeft', 'ControlRight', 'ShiftRight',
    'AltRight', 'MetaRight'], 0xE0],
];
let named = 0;
for (const [names, first] of runs) {
  names.forEach((name, i) => expect(name, first + i));
  named += names.length;
}
if (Object.keys(usages).length !== named) {
  failures.push(`${Object.keys(usages).length} names, not the ${named} expected`);
}
if (failures.length > 0) {
  console.error('FAILED: ' + failures.join('\nFAILED: '));
  process.exit(1);
}
console.log(`the page's ${named} key names give their usages`);
