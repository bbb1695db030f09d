// The example game: a PixiJS application the size of the page with the chat box. The box is
// reachable from the page as window.nkbExample, for the browser tests.
import {Application} from 'pixi.js';
import {ChatBox} from './ChatBox';

declare global {
  interface Window {
    nkbExample?: ChatBox;
  }
}

const app = new Application();
await app.init({width: window.innerWidth, height: window.innerHeight, background: '#1d2330', antialias: true});
document.getElementById('game')!.appendChild(app.canvas);
const chat = new ChatBox(app);
window.nkbExample = chat;
await chat.start();
