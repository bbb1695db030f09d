// The example game: a Phaser game the size of the page, one scene (the sign-in form). Phaser's
// scale manager keeps the canvas the size of its element, which follows the page's resizes and
// rotations. The scene is reachable from the page as window.nkbExample, for the browser tests.
import * as Phaser from 'phaser';
import {GameArea} from '../../shared/GameArea';
import {loadEmojiFont} from '../../shared/emojiFont';
import {SignInScene} from './SignInScene';

declare global {
  interface Window {
    nkbExample?: SignInScene;
  }
}

await loadEmojiFont();
const scene = new SignInScene();
window.nkbExample = scene;
const area = new GameArea(document.getElementById('game')!, () => scene.focused >= 0);
scene.onLeftFields = () => area.settle();
new Phaser.Game({
  type: Phaser.AUTO,
  parent: area.element,
  backgroundColor: '#1d2330',
  scale: {mode: Phaser.Scale.RESIZE, expandParent: false},
  scene,
});
