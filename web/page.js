// The page around the program: its files (kept in the browser's storage by storage.js), copied in
// from the user's disk and saved back to it, the keyboard focus, fullscreen, and how the run ended.
// The program itself (vrchovar.js) draws and reads input through its own host.
'use strict';

const kHome = '/reliefs';  // the program's current directory, kept in the browser's storage
const kSamples = '/samples';  // the sample reliefs, built into the program
const kSamplesGiven = 'samples-given';  // the storage's mark that the samples were given
const kState = '/state';  // the program's own state (its recovery folder), kept there too
const kRecovery = kState + '/vrchovar/recovery';  // where the program keeps reliefs for recovery
const kReliefSize = 11616;  // the bytes of a relief file

const page = {
  element: (id) => document.getElementById(id),
  stderr: [],
  ended: false,
};

function showStatus(text, problem = false) {
  const status = page.element('status');
  status.textContent = text;
  status.classList.toggle('problem', problem);
}

// A problem of the storage, said in the status line; where the work may be lost, with a link that
// downloads the program's relief as it is in memory.
function showProblem(text, reliefAtRisk) {
  showStatus(text, true);
  if (!reliefAtRisk) return;
  const link = document.createElement('a');
  link.href = '#';
  link.textContent = 'Download the relief';
  link.addEventListener('click', (event) => {
    event.preventDefault();
    downloadRelief();
  });
  page.element('status').append(' ', link);
}

// The program's relief as it is in memory, as relief.rds; when it is as last saved or loaded,
// the chosen file.
function downloadRelief() {
  const bytes = vrchovarLeaving.changedRelief();
  if (!bytes) {
    downloadChosenFile();
    return;
  }
  offerDownload(bytes, 'relief.rds');
}

function showMessage(text, details) {
  page.element('message-text').textContent = text;
  const pre = page.element('message-details');
  pre.textContent = details || '';
  pre.hidden = !details;
  page.element('message').hidden = false;
  page.element('hint').hidden = true;
}

function visibleFiles() {
  return FS.readdir(kHome)
    .filter((name) => !name.startsWith('.'))
    .filter((name) => FS.isFile(FS.stat(kHome + '/' + name).mode))
    .sort();
}

// The chooser of files as the storage holds them now, other pages' saves included.
async function refreshFileList() {
  await vrchovarStore.refreshFolder(kHome);
  const select = page.element('files');
  const chosen = select.value;
  const names = visibleFiles();
  select.replaceChildren(...names.map((name) => new Option(name, name)));
  if (names.includes(chosen)) select.value = chosen;
}

async function giveSamplesOnce() {
  if (await vrchovarStore.hasMark(kSamplesGiven)) return;
  for (const name of FS.readdir(kSamples)) {
    if (name.startsWith('.')) continue;
    await vrchovarStore.addNew(kHome + '/' + name, FS.readFile(kSamples + '/' + name));
  }
  await vrchovarStore.setMark(kSamplesGiven);
}

// Why a file cannot be copied in as the program would load it, or null when it can: a plain name
// ending in .rds and exactly one relief's bytes.
function refusal(name, size) {
  if (name.split(/[\/\\]/).includes('..')) return 'a name with ".." is refused';
  if (/[\/\\]/.test(name)) return 'a name with a path separator is refused';
  if (name.startsWith('.')) return 'a name that starts with a dot is refused';
  if (/\0/.test(name) || new TextEncoder().encode(name).length > 255) return 'not a usable name';
  if (!/\.rds$/i.test(name)) return 'not a .rds file';
  if (size !== kReliefSize) {
    return 'not a relief file: ' + size + ' bytes, a relief has ' + kReliefSize;
  }
  return null;
}

function sameBytes(a, b) {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

// A name not taken yet: the file's own, else name-2.rds, name-3.rds, ...
function freeName(name, bytes) {
  const taken = FS.readdir(kHome);
  if (!taken.includes(name)) return name;
  const same = FS.readFile(kHome + '/' + name);
  if (sameBytes(same, bytes)) return null;
  const stem = name.slice(0, -4);
  const extension = name.slice(-4);
  for (let number = 2; ; ++number) {
    const candidate = stem + '-' + number + extension;
    if (!taken.includes(candidate)) return candidate;
  }
}

// Copies files from the user's disk into the directory, each whole or not at all.
async function addFiles(files) {
  await vrchovarStore.refreshFolder(kHome);
  const report = [];
  let problem = false;
  for (const file of files) {
    const why = refusal(file.name, file.size);
    if (why) {
      report.push(file.name + ': ' + why + ', not copied');
      problem = true;
      continue;
    }
    try {
      const added = await addOne(file.name, new Uint8Array(await file.arrayBuffer()));
      report.push(added);
    } catch (error) {
      report.push(file.name + ': cannot be copied (' + error + ')');
      problem = true;
    }
  }
  await refreshFileList();
  showStatus(report.join('; '), problem);
}

// Adds one file under its own name or the first free one; says what became of it.
async function addOne(name, bytes) {
  for (;;) {
    const free = freeName(name, bytes);
    if (free === null) return name + ': already there';
    const result = await vrchovarStore.addNew(kHome + '/' + free, bytes);
    if (result === vrchovarStore.Result.nameTaken) {
      await vrchovarStore.refreshFolder(kHome);
      continue;
    }
    if (result !== vrchovarStore.Result.kept) throw new Error('the browser did not keep it');
    return free === name ? name + ' added' : name + ' added as ' + free;
  }
}

function offerDownload(bytes, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function downloadFile(path, name) {
  try {
    offerDownload(FS.readFile(path), name);
  } catch (error) {
    showStatus(name + ': cannot be read (' + error + ')', true);
  }
}

function downloadChosenFile() {
  const name = page.element('files').value;
  if (name) downloadFile(kHome + '/' + name, name);
}

// Removes the chosen file from the program's folder; its bytes stay in the recovery folder.
async function deleteChosenFile() {
  const name = page.element('files').value;
  if (!name) return;
  const path = kHome + '/' + name;
  const stem = name.slice(0, -4).replace(/[\x00-\x1f\x7f<>:"/\\|?*]/g, '_');
  const copy = await vrchovarRecovered.keep(FS.readFile(path), 'deleted-' + stem);
  if (!copy || !await vrchovarStore.remove(path)) {
    showStatus(name + ': not deleted, the browser did not keep the change', true);
    return;
  }
  await refreshFileList();
  showStatus(name + ' deleted (a copy is in Recovered)');
}

function focusProgram() {
  if (!page.ended) page.element('screen').focus();
}

// The language of the program's texts, remembered in this browser ("cs" unless "en" was chosen);
// a new choice starts the program again in it.
const kLanguageKey = 'vrchovar-language';

function chosenLanguage() {
  try {
    return localStorage.getItem(kLanguageKey) === 'en' ? 'en' : 'cs';
  } catch (error) {
    return 'cs';
  }
}

function wireLanguage() {
  const language = page.element('language');
  language.value = chosenLanguage();
  language.addEventListener('change', () => {
    try {
      localStorage.setItem(kLanguageKey, language.value);
    } catch (error) {
      language.value = chosenLanguage();
      showStatus('The language cannot be remembered in this browser: ' + error, true);
      return;
    }
    location.reload();
  });
}

function wirePage() {
  wireLanguage();
  const area = page.element('area');
  const screen = page.element('screen');
  const upload = page.element('upload');
  page.element('open').addEventListener('click', () => upload.click());
  upload.addEventListener('change', () => {
    addFiles([...upload.files]).finally(() => { upload.value = ''; focusProgram(); });
  });
  page.element('download').addEventListener('click', () => { downloadChosenFile(); focusProgram(); });
  page.element('delete').addEventListener('click', () => deleteChosenFile());
  vrchovarRecovered.wire();
  vrchovarLeaving.watch();
  page.element('fullscreen').addEventListener('click', () => {
    area.requestFullscreen().catch(() => {});
    focusProgram();
  });
  page.element('restart').addEventListener('click', () => location.reload());
  page.element('files').addEventListener('focus', () => refreshFileList());
  // The program's pointer: focused on a click, followed outside the area while a button is held,
  // and the right button is the program's, not a menu's.
  area.addEventListener('pointerdown', (event) => {
    focusProgram();
    area.setPointerCapture(event.pointerId);
  });
  area.addEventListener('contextmenu', (event) => event.preventDefault());
  screen.addEventListener('blur', () => { page.element('hint').hidden = page.ended; });
  screen.addEventListener('focus', () => { page.element('hint').hidden = true; });
  // Files dropped anywhere on the page are copied in.
  window.addEventListener('dragover', (event) => {
    event.preventDefault();
    area.classList.add('dropping');
  });
  window.addEventListener('dragleave', () => area.classList.remove('dropping'));
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    area.classList.remove('dropping');
    addFiles([...event.dataTransfer.files]);
  });
}

function fail(text) {
  if (page.ended) return;
  page.ended = true;
  showMessage('Vrchovar stopped: ' + text, page.stderr.join('\n'));
}

window.addEventListener('error', (event) => fail(event.message));
window.addEventListener('unhandledrejection', (event) => {
  // The program's own end travels as a rejection; onExit has said how it ended.
  if (event.reason && event.reason.name === 'ExitStatus') {
    event.preventDefault();
    return;
  }
  fail(String(event.reason));
});

var Module = {
  arguments: ['--lang', chosenLanguage()],
  print: (text) => console.log(text),
  printErr: (text) => {
    console.warn(text);
    page.stderr.push(text);
  },
  preRun: [() => {
    ENV.XDG_STATE_HOME = kState;
    vrchovarStore.onProblem = showProblem;
    vrchovarStore.onChange = () => refreshFileList();
    vrchovarStore.onSaved = (path) => {
      if (path.startsWith(kHome + '/')) vrchovarStorageLine.firstSave();
    };
    Module.addRunDependency('vrchovar-files');
    vrchovarStore.start([kHome, kState])
      .then(() => vrchovarEarlierFiles.bring([kHome, kState], kSamplesGiven))
      .then(giveSamplesOnce)
      .then(vrchovarLeaving.moveWaiting)
      .then(vrchovarRecovered.tellWhatWasKept)
      .finally(() => Module.removeRunDependency('vrchovar-files'));
  }],
  onRuntimeInitialized: () => {
    FS.chdir(kHome);
    refreshFileList();
    vrchovarStorageLine.show();
    wirePage();
    focusProgram();
  },
  onExit: (code) => {
    page.ended = true;
    const text = code === 0 ? 'Vrchovar has ended.' : 'Vrchovar has ended with exit code ' + code + '.';
    showMessage(text, code === 0 ? '' : page.stderr.join('\n'));
  },
  onAbort: (what) => fail(String(what)),
};

window.vrchovarPage = { addFiles, visibleFiles, refreshFileList };
