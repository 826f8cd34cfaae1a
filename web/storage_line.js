// The page's storage line: whether the browser keeps the page's files until the user deletes them
// or may clear them when space runs low, and the space used and left. At the program's first save
// the page asks the browser to keep them (navigator.storage.persist()) and shows its answer.
'use strict';

const vrchovarStorageLine = (() => {
  let asked = false;

  function kilobytes(bytes) {
    if (bytes >= 1e9) return (bytes / 1e9).toFixed(1) + ' GB';
    if (bytes >= 1e6) return (bytes / 1e6).toFixed(1) + ' MB';
    return Math.ceil(bytes / 1e3) + ' KB';
  }

  async function space() {
    try {
      const {usage, quota} = await navigator.storage.estimate();
      return ', ' + kilobytes(usage) + ' used, ' + kilobytes(Math.max(quota - usage, 0)) + ' left';
    } catch (error) {
      return '';
    }
  }

  function say(text) {
    page.element('storage').textContent = text;
    page.element('storage').title = text;
  }

  // Shows how the files are kept now; answer is persist()'s, once asked.
  async function show(answer) {
    if (vrchovarStore.inMemoryOnly()) {
      say('Storage: none, files in memory only');
      return;
    }
    let kept = false;
    try { kept = await navigator.storage.persisted(); } catch (ignored) {}
    let how = kept ? 'Storage: kept until you delete it'
                   : 'Storage: the browser may clear it when space runs low';
    if (answer === false) how += ' (it refused to keep it)';
    say(how + await space());
  }

  // At the program's first save: asks the browser to keep the files, then shows its answer.
  async function firstSave() {
    if (asked) return show();
    asked = true;
    let answer = false;
    try { answer = await navigator.storage.persist(); } catch (ignored) {}
    await show(answer);
  }

  return {show, firstSave};
})();
