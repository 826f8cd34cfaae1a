// The page's bar on a phone: the Menu button shows or hides the panel of the bar's other controls
// (laid out by top_bar.css; on a wider screen they stand in the bar and the button is not shown).
// The panel closes once one of its buttons has done its work, and when a finger or the pointer
// goes down anywhere else on the page, which then does what it always does.
'use strict';

const topBar = {
  toggle: () => document.getElementById('bar-menu-toggle'),

  open(opened) {
    this.toggle().setAttribute('aria-expanded', String(opened));
  },

  start() {
    this.toggle().addEventListener('click',
                                   () => this.open(this.toggle().ariaExpanded !== 'true'));
    document.getElementById('bar-menu').addEventListener('click', (event) => {
      if (event.target.closest('button')) this.open(false);
    });
    document.addEventListener('pointerdown', (event) => {
      if (!event.target.closest('#bar')) this.open(false);
    });
  },
};

window.addEventListener('DOMContentLoaded', () => topBar.start());
