// The keys belong to the program: a page control (a button, the file list) gives them back once it
// has been used, a key typed while one still holds them goes to the program instead, and the
// pointer coming back over the picture gives it the keys again. Fields for typing keep theirs.
'use strict';

const keysToProgram = {
  screen: () => document.getElementById('screen'),

  typingField(element) {
    return element.isContentEditable || element.tagName === 'TEXTAREA' ||
      (element.tagName === 'INPUT' && !['button', 'checkbox', 'file', 'radio', 'range', 'reset',
                                          'submit'].includes(element.type));
  },

  // Whether the keys may go back now: the program runs, and no field is being typed into.
  mayTake() {
    const active = document.activeElement;
    const ended = !document.getElementById('message').hidden;
    return !ended && !(active && this.typingField(active));
  },

  giveBack() {
    if (this.mayTake()) this.screen().focus();
  },

  // A key that a page control would keep: to the program, as it was typed. Tab still moves between
  // the controls, and Enter and Space still press a button.
  forward(event) {
    const active = document.activeElement;
    if (!active || active === this.screen() || active === document.body || !this.mayTake()) return;
    if (active.closest('#message') || active.closest('#update')) return;
    if (event.key === 'Tab') return;
    if (active.tagName === 'BUTTON' && (event.key === 'Enter' || event.key === ' ')) return;
    event.preventDefault();
    event.stopPropagation();
    this.screen().focus();
    this.screen().dispatchEvent(new KeyboardEvent('keydown', {
      key: event.key, code: event.code, ctrlKey: event.ctrlKey, shiftKey: event.shiftKey,
      altKey: event.altKey, metaKey: event.metaKey, repeat: event.repeat, bubbles: true,
      cancelable: true,
    }));
  },

  start() {
    document.addEventListener('keydown', (event) => this.forward(event), true);
    // After a control has done its work (its own handlers run first): a button once clicked, a
    // list once a line is chosen.
    const used = (selector) => (event) => {
      const control = event.target.closest && event.target.closest(selector);
      if (control && control.closest('#bar, #commands')) setTimeout(() => this.giveBack(), 0);
    };
    document.addEventListener('click', used('button'));
    document.addEventListener('change', used('select'));
    this.screen().addEventListener('pointerenter', () => this.giveBack());
  },
};

window.addEventListener('DOMContentLoaded', () => keysToProgram.start());
