// The example game: a PixiJS application the size of the page with the chat box. The application
// resizes its canvas to its element (resizeTo), which follows the page's resizes and rotations.
// The box is reachable from the page as window.nkbExample, for the browser tests.
import {Application} from 'pixi.js';
import {GameArea} from '../../shared/GameArea';
import {loadEmojiFont} from '../../shared/emojiFont';
import {ChatBox} from './ChatBox';

declare global {
  interface Window {
    nkbExample?: ChatBox;
  }
}

await loadEmojiFont();
let chat: ChatBox | null = null;
const area = new GameArea(document.getElementById('game')!, () => (chat ? chat.focused >= 0 : false));
const app = new Application();
await app.init({resizeTo: area.element, background: '#1d2330', antialias: true, autoDensity: true,
                resolution: window.devicePixelRatio || 1});
area.element.appendChild(app.canvas);
chat = new ChatBox(app);
chat.onLeftFields = () => area.settle();
window.nkbExample = chat;
await chat.start();
