// The command bar: the program's keys as buttons for a finger, shown by itself on a device whose
// pointer is coarse (a touch screen) and on request (the Keys button). Each button sends exactly
// the key the program expects, as a key press on the picture; Quit asks first. The bar stands
// below the picture when the page is upright and beside it when it lies on its side. The picture
// is laid out again whenever its area changes size (the bar shown or hidden, a rotation).
'use strict';

// label, title, and the key: key and code as a keyboard's event names them, ctrl for Ctrl+key.
const kCommands = [
  ['Random', 'A random relief (r)', {key: 'r', code: 'KeyR'}],
  ['Fill', 'Triangles or wireframe (g)', {key: 'g', code: 'KeyG'}],
  ['View', 'View or Edit mode (Enter)', {key: 'Enter', code: 'Enter'}],
  ['Help', 'Help (h)', {key: 'h', code: 'KeyH'}],
  ['\u21ba', 'Turn left (,)', {key: ',', code: 'Comma'}],
  ['\u21bb', 'Turn right (.)', {key: '.', code: 'Period'}],
  ['+', 'Zoom in, in View mode (+)', {key: '+', code: 'NumpadAdd'}],
  ['\u2212', 'Zoom out, in View mode (-)', {key: '-', code: 'NumpadSubtract'}],
  ['\u2190', 'Pan left (Left)', {key: 'ArrowLeft', code: 'ArrowLeft'}],
  ['\u2192', 'Pan right (Right)', {key: 'ArrowRight', code: 'ArrowRight'}],
  ['\u2191', 'Pan up (Up)', {key: 'ArrowUp', code: 'ArrowUp'}],
  ['\u2193', 'Pan down (Down)', {key: 'ArrowDown', code: 'ArrowDown'}],
  ['Undo', 'Undo (Ctrl+Z)', {key: 'z', code: 'KeyZ', ctrl: true}],
  ['Redo', 'Redo (Ctrl+Y)', {key: 'y', code: 'KeyY', ctrl: true}],
  ['Save', 'Save the relief (s)', {key: 's', code: 'KeyS'}],
  ['Load', 'Load a relief (l)', {key: 'l', code: 'KeyL'}],
];
const kQuit = {key: 'Escape', code: 'Escape'};
const kShownSetting = 'vrchovar-command-bar';

const commandBar = {
  element: () => document.getElementById('commands'),

  // A key press and its release on the picture, as the keyboard would give them.
  sendKey(key) {
    const screen = document.getElementById('screen');
    const init = {key: key.key, code: key.code, ctrlKey: !!key.ctrl, bubbles: true,
                  cancelable: true};
    screen.dispatchEvent(new KeyboardEvent('keydown', init));
    screen.dispatchEvent(new KeyboardEvent('keyup', init));
    screen.focus();
  },

  button(label, title, action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.title = title;
    button.addEventListener('click', action);
    return button;
  },

  build() {
    const bar = this.element();
    const keys = document.createElement('div');
    keys.className = 'keys';
    for (const command of kCommands) {
      keys.append(this.button(command[0], command[1], () => this.sendKey(command[2])));
    }
    keys.append(this.button('Quit', 'End Vrchovar (Esc)', () => this.askToQuit(true)));
    const question = document.createElement('div');
    question.className = 'question';
    question.hidden = true;
    const text = document.createElement('span');
    text.textContent = 'End Vrchovar?';
    question.append(text,
                    this.button('End', 'End Vrchovar (Esc)', () => {
                      this.askToQuit(false);
                      this.sendKey(kQuit);
                    }),
                    this.button('Go on', 'Back to the program', () => this.askToQuit(false)));
    bar.append(keys, question);
  },

  askToQuit(asking) {
    this.element().querySelector('.keys').hidden = asking;
    this.element().querySelector('.question').hidden = !asking;
    if (!asking) document.getElementById('screen').focus();
  },

  show(shown) {
    this.element().hidden = !shown;
    document.body.classList.toggle('with-commands', shown);
    document.getElementById('keys-toggle').setAttribute('aria-pressed', String(shown));
  },

  // The user's own choice, kept for the next visits.
  choose(shown) {
    this.show(shown);
    try { localStorage.setItem(kShownSetting, shown ? 'shown' : 'hidden'); } catch (ignored) {}
  },

  shownAtStart() {
    let setting = null;
    try { setting = localStorage.getItem(kShownSetting); } catch (ignored) {}
    if (setting) return setting === 'shown';
    return matchMedia('(pointer: coarse)').matches;
  },

  start() {
    this.build();
    const toggle = document.getElementById('keys-toggle');
    toggle.addEventListener('click', () => {
      this.choose(this.element().hidden);
      document.getElementById('screen').focus();
    });
    this.show(this.shownAtStart());
    // The host lays the picture out again on the window's resize: so also when only its area
    // changed.
    new ResizeObserver(() => window.dispatchEvent(new Event('resize')))
      .observe(document.getElementById('area'));
  },
};

window.addEventListener('DOMContentLoaded', () => commandBar.start());
