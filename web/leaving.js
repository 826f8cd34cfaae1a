// Nothing lost on leaving the page. When it is hidden, closed, reloaded or left, a relief that
// differs from what was last saved, loaded or started with is kept in the recovery folder, as the
// desktop keeps it when its window is closed ("quit"). The page may be gone before IndexedDB can
// finish, so the relief goes to localStorage first, which writes at once; the record is written
// meanwhile, and the next start moves whatever is still in localStorage into the recovery folder.
// With unsaved changes the browser also asks its leave-page question.
'use strict';

const vrchovarLeaving = (() => {
  const kWaiting = 'vrchovar-kept:';  // localStorage keys: the prefix, then the recovery path
  let lastKept = null;  // the bytes kept last, so that hiding the page twice keeps them once

  // The program's relief when it differs from what was last saved, loaded or started with.
  function changedRelief() {
    if (page.ended || typeof Module._vrchovar_changed_relief !== 'function') return null;
    const size = Module._vrchovar_changed_relief();
    if (size === 0) return null;
    const start = Module._vrchovar_relief_image();
    return Module.HEAPU8.slice(start, start + size);
  }

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  function fromBase64(text) {
    return Uint8Array.from(atob(text), (character) => character.charCodeAt(0));
  }

  function waitInLocalStorage(path, bytes) {
    try {
      localStorage.setItem(kWaiting + path, toBase64(bytes));
      return true;
    } catch (error) {
      return false;  // no localStorage, or it is full: the record alone has to do
    }
  }

  function doneWaiting(path) {
    try { localStorage.removeItem(kWaiting + path); } catch (ignored) {}
  }

  function keepChangedRelief() {
    const bytes = changedRelief();
    if (!bytes || (lastKept && sameBytes(bytes, lastKept))) return;
    lastKept = bytes;
    const path = vrchovarRecovered.pathFor(Date.now(), 'quit');
    const waiting = waitInLocalStorage(path, bytes);
    vrchovarStore.addAtOnce(path, bytes).then((kept) => {
      if (kept && waiting) doneWaiting(path);
    });
  }

  // At the start: the reliefs that the last page could only put in localStorage go into the
  // recovery folder under the names they were given.
  async function moveWaiting() {
    let keys = [];
    try {
      keys = Object.keys(localStorage).filter((key) => key.startsWith(kWaiting));
    } catch (error) {
      return;
    }
    for (const key of keys) {
      const path = key.slice(kWaiting.length);
      if (await moveOne(path, fromBase64(localStorage.getItem(key) || ''))) doneWaiting(path);
    }
  }

  // Adds the relief under its name, or under the next number of its second when another file has
  // that name; true once it is in the recovery folder.
  async function moveOne(path, bytes) {
    const [, stamp, occasion] = /^(.*?T\d\d-\d\d-\d\d)(?:\.\d+)?(-.*)$/.exec(path) || [];
    for (let number = 0; number < 1000; ++number) {
      const candidate = stamp === undefined ? path
        : stamp + (number === 0 ? '' : '.' + number) + occasion;
      const result = await vrchovarStore.addNew(candidate, bytes);
      if (result === vrchovarStore.Result.kept) return true;
      if (result !== vrchovarStore.Result.nameTaken) return false;
      if (sameBytes(FS.readFile(candidate), bytes)) return true;
      if (stamp === undefined) return false;
    }
    return false;
  }

  function watch() {
    window.addEventListener('pagehide', keepChangedRelief);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') keepChangedRelief();
    });
    window.addEventListener('beforeunload', (event) => {
      if (!changedRelief()) return;
      event.preventDefault();
      event.returnValue = '';
    });
  }

  return {changedRelief, moveWaiting, watch};
})();
