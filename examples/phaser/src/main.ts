// The example game: a Phaser game the size of the page, one scene (the sign-in form). The scene
// is reachable from the page as window.nkbExample, for the browser tests.
import * as Phaser from 'phaser';
import {SignInScene} from './SignInScene';

declare global {
  interface Window {
    nkbExample?: SignInScene;
  }
}

const scene = new SignInScene();
window.nkbExample = scene;
new Phaser.Game({
  type: Phaser.AUTO,
  parent: 'game',
  width: window.innerWidth,
  height: window.innerHeight,
  backgroundColor: '#1d2330',
  scene,
});
