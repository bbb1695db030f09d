// The edit arithmetic of the DOM peers and the credential domain rule, without a browser.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const {loadDeviceScripts} = require('./support/scripts');

const {TextEdits, CredentialSaver} = loadDeviceScripts('TextEdits.js', 'CredentialSaver.js');

test('the difference between two texts is one edit of whole characters', () => {
  const cases = [
    ['abc', 'abc', {start: 3, end: 3, text: ''}],
    ['', 'abc', {start: 0, end: 0, text: 'abc'}],
    ['hello world', 'hello ', {start: 6, end: 11, text: ''}],
    ['abc', 'aXc', {start: 1, end: 2, text: 'X'}],
    // A repeated letter: the common suffix may not overlap the common prefix.
    ['aa', 'aaa', {start: 2, end: 2, text: 'a'}],
    ['\u306b\u307b', '\u65e5\u672c', {start: 0, end: 2, text: '\u65e5\u672c'}],
    // Emojis that share a high surrogate: the edit takes the whole pair.
    ['\u{1F600}', '\u{1F601}', {start: 0, end: 2, text: '\u{1F601}'}],
    ['x\u{1F600}y', 'x\u{1F601}y', {start: 1, end: 3, text: '\u{1F601}'}],
    ['\u{1F600}\u{1F601}', '\u{1F601}', {start: 0, end: 2, text: ''}],
  ];
  for (const [before, after, edit] of cases) {
    const found = TextEdits.changedRegion(before, after);
    assert.deepEqual({...found}, edit, `${before} -> ${after}`);
    const spliced = TextEdits.splice(before, found.start, found.end, found.text);
    assert.equal(spliced.text, after);
  }
});

test('a composition\'s range widens to whatever else the browser changed, and no further', () => {
  const cases = [
    // [before, after, start, end of the range composed, region]
    ['', '\u304b\u306a', 0, 0, {start: 0, end: 0, text: '\u304b\u306a'}],
    ['ab', 'a\u304bb', 1, 1, {start: 1, end: 1, text: '\u304b'}],
    // A key typed after the marked text joins it, and so does one typed before it.
    ['xy', 'x\u304b1y', 1, 1, {start: 1, end: 1, text: '\u304b1'}],
    ['', 'a\u304b', 0, 0, {start: 0, end: 0, text: 'a\u304b'}],
    // A repeated letter stays inside the range.
    ['aa', 'aaa', 1, 1, {start: 1, end: 1, text: 'a'}],
    // A letter deleted before the range widens it to the left, one after it to the right.
    ['xyz', 'x\u304bz', 2, 2, {start: 1, end: 2, text: '\u304b'}],
    ['xyz', 'x\u304b', 1, 1, {start: 1, end: 3, text: '\u304b'}],
    // The selection it began on is part of the range even when the text there stayed.
    ['abc', 'abc', 1, 2, {start: 1, end: 2, text: 'b'}],
    // Never half an emoji.
    ['\u{1F600}b', '\u{1F601}b', 2, 2, {start: 0, end: 2, text: '\u{1F601}'}],
  ];
  for (const [before, after, start, end, region] of cases) {
    const found = TextEdits.changedRegion(before, after, start, end);
    assert.deepEqual({...found}, region, `${before} -> ${after} over ${start}..${end}`);
    assert.equal(TextEdits.splice(before, found.start, found.end, found.text).text, after);
  }
});

test('credentials may be saved for the host or a domain it lies under', () => {
  const cases = [
    ['example.com', 'example.com', true],
    ['example.com', 'www.example.com', true],
    ['EXAMPLE.com.', 'www.example.com', true],
    ['example.com', 'example.com.evil.net', false],
    ['example.com', 'notexample.com', false],
    ['www.example.com', 'example.com', false],
    ['', 'example.com', false],
    ['127.0.0.1', '127.0.0.1', true],
  ];
  for (const [domain, host, covered] of cases) {
    assert.equal(CredentialSaver.domainCovers(domain, host), covered, `${domain} on ${host}`);
  }
});
