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
    const found = TextEdits.difference(before, after);
    assert.deepEqual({...found}, edit, `${before} -> ${after}`);
    const spliced = TextEdits.splice(before, found.start, found.end, found.text);
    assert.equal(spliced.text, after);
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
