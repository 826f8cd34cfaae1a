// The recovery folder in the page: the "Recovered" list shows every relief the program kept (the
// time and the occasion, newest first) with Download, Restore (a copy into the program's folder
// under a free name, where the chooser then lists it) and Delete. At the start one line says when
// reliefs were kept since the last visit.
'use strict';

const vrchovarRecovered = (() => {
  const kLastStart = 'vrchovar-last-start';  // localStorage: when the page last started
  // The program's names: 2026-12-24T10-15-02-quit.rds, 2026-12-24T10-15-02.1-before-load.rds
  const kName = /^(\d{4})-(\d\d)-(\d\d)T(\d\d)-(\d\d)-(\d\d)(?:\.\d+)?-(.+)\.rds$/;

  // The time (milliseconds, UTC) and the occasion of a kept relief, or null for another file.
  function parse(name) {
    const match = kName.exec(name);
    if (!match) return null;
    const [year, month, day, hours, minutes, seconds] = match.slice(1, 7).map(Number);
    return {time: Date.UTC(year, month - 1, day, hours, minutes, seconds), occasion: match[7]};
  }

  function describe(occasion) {
    if (occasion === 'quit') return 'kept when the program ended or the page was left';
    if (occasion === 'before-load') return 'kept before a load replaced it';
    if (occasion === 'unfinished-save') return 'from a save that did not finish';
    if (occasion.startsWith('overwritten-')) {
      return 'the old ' + occasion.slice('overwritten-'.length) + '.rds, before a save replaced it';
    }
    if (occasion.startsWith('deleted-')) {
      return occasion.slice('deleted-'.length) + '.rds, deleted from the page';
    }
    return occasion;
  }

  // The name a restored relief gets in the program's folder, before a free one is found.
  function restoredName(occasion) {
    for (const prefix of ['overwritten-', 'deleted-']) {
      if (occasion.startsWith(prefix)) return occasion.slice(prefix.length) + '.rds';
    }
    return 'recovered.rds';
  }

  function twoDigits(number) {
    return String(number).padStart(2, '0');
  }

  // The recovery folder's path for a relief kept at this time on this occasion, with a number
  // after the time when that name is taken, as the program names its own.
  function pathFor(time, occasion) {
    const date = new Date(time);
    const stamp = date.getUTCFullYear() + '-' + twoDigits(date.getUTCMonth() + 1) + '-' +
      twoDigits(date.getUTCDate()) + 'T' + twoDigits(date.getUTCHours()) + '-' +
      twoDigits(date.getUTCMinutes()) + '-' + twoDigits(date.getUTCSeconds());
    for (let number = 0; ; ++number) {
      const unique = number === 0 ? stamp : stamp + '.' + number;
      const path = kRecovery + '/' + unique + '-' + occasion + '.rds';
      if (!FS.analyzePath(path).exists) return path;
    }
  }

  // Keeps the bytes in the recovery folder now; true once the storage has them.
  async function keep(bytes, occasion) {
    for (let tries = 0; tries < 100; ++tries) {
      const result = await vrchovarStore.addNew(pathFor(Date.now(), occasion), bytes);
      if (result !== vrchovarStore.Result.nameTaken) return result === vrchovarStore.Result.kept;
      await vrchovarStore.refreshFolder(kRecovery);
    }
    return false;
  }

  // The kept reliefs as the storage holds them now, newest first.
  async function keptReliefs() {
    await vrchovarStore.refreshFolder(kRecovery);
    let names = [];
    try { names = FS.readdir(kRecovery); } catch (ignored) {}
    return names.map((name) => ({name, ...parse(name)}))
      .filter((relief) => relief.occasion !== undefined)
      .sort((a, b) => b.time - a.time || (a.name < b.name ? 1 : -1));
  }

  function button(text, action) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = text;
    element.addEventListener('click', action);
    return element;
  }

  function say(text, problem = false) {
    page.element('recovered-said').textContent = text;
    page.element('recovered-said').classList.toggle('problem', problem);
  }

  async function restore(relief) {
    const bytes = FS.readFile(kRecovery + '/' + relief.name);
    try {
      say(await addOne(restoredName(relief.occasion), bytes) + ' in the program\'s folder');
    } catch (error) {
      say(relief.name + ': cannot be restored (' + error.message + ')', true);
    }
    await refreshFileList();
  }

  async function remove(relief) {
    if (!window.confirm('Delete the relief kept ' + new Date(relief.time).toLocaleString() +
                        ' for good?')) return;
    if (await vrchovarStore.remove(kRecovery + '/' + relief.name)) say(relief.name + ' deleted');
    await show();
  }

  function row(relief) {
    const item = document.createElement('li');
    item.dataset.name = relief.name;
    const what = document.createElement('span');
    what.textContent = new Date(relief.time).toLocaleString() + ': ' + describe(relief.occasion);
    item.append(what,
                button('Download', () => downloadFile(kRecovery + '/' + relief.name, relief.name)),
                button('Restore', () => restore(relief)), button('Delete', () => remove(relief)));
    return item;
  }

  // Shows the list as the storage holds it now.
  async function show() {
    const reliefs = await keptReliefs();
    const list = page.element('recovered-list');
    list.replaceChildren(...reliefs.map(row));
    page.element('recovered-empty').hidden = reliefs.length > 0;
    page.element('recovered').hidden = false;
  }

  // The one line at the start when reliefs were kept since the page last started.
  async function tellWhatWasKept() {
    let lastStart = null;
    try {
      lastStart = localStorage.getItem(kLastStart);
      localStorage.setItem(kLastStart, String(Date.now()));
    } catch (ignored) {}
    if (lastStart === null) return;
    const since = Math.floor(Number(lastStart) / 1000) * 1000;
    const count = (await keptReliefs()).filter((relief) => relief.time >= since).length;
    if (count === 0) return;
    const status = page.element('status');
    const link = document.createElement('a');
    link.href = '#recovered';
    link.textContent = 'Recovered';
    link.addEventListener('click', (event) => {
      event.preventDefault();
      show();
    });
    status.classList.remove('problem');
    status.replaceChildren((count === 1 ? 'A relief was' : count + ' reliefs were') +
                           ' kept since your last visit: see ', link);
  }

  function wire() {
    page.element('recovered-open').addEventListener('click', () => show());
    page.element('recovered-close').addEventListener('click', () => {
      page.element('recovered').hidden = true;
      focusProgram();
    });
  }

  return {keep, pathFor, keptReliefs, show, tellWhatWasKept, wire};
})();
