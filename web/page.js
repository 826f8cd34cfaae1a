// The page around the program: its files in the browser's storage (IndexedDB), copied in from the
// user's disk and saved back to it, the keyboard focus, fullscreen, and how the run ended. The
// program itself (vrchovar.js) draws and reads input through its own host.
'use strict';

const kHome = '/reliefs';  // the program's current directory, kept in IndexedDB
const kSamples = '/samples';  // the sample reliefs, built into the program
const kSamplesGiven = '.samples-given';  // marks a directory that has had its samples
const kUploadTemporary = '.upload';
const kState = '/state';  // the program's own state (its recovery folder), kept in IndexedDB too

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

function showMessage(text, details) {
  page.element('message-text').textContent = text;
  const pre = page.element('message-details');
  pre.textContent = details || '';
  pre.hidden = !details;
  page.element('message').hidden = false;
  page.element('hint').hidden = true;
}

// Writing the directory to IndexedDB: after every change the program or the page makes, one sync
// at a time, another one after it when more changed meanwhile.
const storage = {
  syncing: null,
  again: false,
  sync() {
    if (this.syncing) {
      this.again = true;
      return this.syncing;
    }
    this.syncing = new Promise((resolve) => {
      FS.syncfs(false, (error) => {
        if (error) showStatus('Cannot keep the files in the browser: ' + error, true);
        resolve();
      });
    }).then(() => {
      this.syncing = null;
      refreshFileList();
      if (this.again) {
        this.again = false;
        return this.sync();
      }
    });
    return this.syncing;
  },
  whenSynced() {
    return this.syncing || Promise.resolve();
  },
};

// Every change of the directory ends in one of these; each one starts a sync.
function watchChanges() {
  for (const name of ['close', 'rename', 'unlink']) {
    const original = FS[name];
    FS[name] = function (...args) {
      const result = original.apply(this, args);
      if (!page.ended) setTimeout(() => storage.sync(), 0);
      return result;
    };
  }
}

function visibleFiles() {
  return FS.readdir(kHome)
    .filter((name) => !name.startsWith('.'))
    .filter((name) => FS.isFile(FS.stat(kHome + '/' + name).mode))
    .sort();
}

function refreshFileList() {
  const select = page.element('files');
  const chosen = select.value;
  select.replaceChildren(...visibleFiles().map((name) => new Option(name, name)));
  if (visibleFiles().includes(chosen)) select.value = chosen;
}

function giveSamplesOnce() {
  if (FS.readdir(kHome).includes(kSamplesGiven)) return;
  for (const name of FS.readdir(kSamples)) {
    if (name.startsWith('.') || FS.readdir(kHome).includes(name)) continue;
    FS.writeFile(kHome + '/' + name, FS.readFile(kSamples + '/' + name));
  }
  FS.writeFile(kHome + '/' + kSamplesGiven, '');
}

// A name the program can list and open: ends in .rds, no dot first, nothing but a plain name.
function acceptableName(name) {
  return /\.rds$/i.test(name) && !name.startsWith('.') && !/[\/\\\0]/.test(name) &&
    name.length <= 255;
}

// A name not taken yet: the file's own, else name-2.rds, name-3.rds, ...
function freeName(name, bytes) {
  const taken = FS.readdir(kHome);
  if (!taken.includes(name)) return name;
  const same = FS.readFile(kHome + '/' + name);
  if (same.length === bytes.length && same.every((byte, i) => byte === bytes[i])) return null;
  const stem = name.slice(0, -4);
  const extension = name.slice(-4);
  for (let number = 2; ; ++number) {
    const candidate = stem + '-' + number + extension;
    if (!taken.includes(candidate)) return candidate;
  }
}

// Copies files from the user's disk into the directory, each whole or not at all.
async function addFiles(files) {
  const report = [];
  let problem = false;
  for (const file of files) {
    if (!acceptableName(file.name)) {
      report.push(file.name + ': not a .rds file, not copied');
      problem = true;
      continue;
    }
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const name = freeName(file.name, bytes);
      if (name === null) {
        report.push(file.name + ': already there');
        continue;
      }
      FS.writeFile(kHome + '/' + kUploadTemporary, bytes);
      FS.rename(kHome + '/' + kUploadTemporary, kHome + '/' + name);
      report.push(name === file.name ? name + ' added' : file.name + ' added as ' + name);
    } catch (error) {
      report.push(file.name + ': cannot be copied (' + error + ')');
      problem = true;
      try { FS.unlink(kHome + '/' + kUploadTemporary); } catch (ignored) {}
    }
  }
  await storage.sync();
  showStatus(report.join('; '), problem);
}

function downloadChosenFile() {
  const name = page.element('files').value;
  if (!name) return;
  try {
    const bytes = FS.readFile(kHome + '/' + name);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  } catch (error) {
    showStatus(name + ': cannot be read (' + error + ')', true);
  }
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
    storage.whenSynced().then(() => location.reload());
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
  page.element('fullscreen').addEventListener('click', () => {
    area.requestFullscreen().catch(() => {});
    focusProgram();
  });
  page.element('restart').addEventListener('click', () => {
    storage.whenSynced().then(() => location.reload());
  });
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
    for (const folder of [kHome, kState]) {
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
    }
    ENV.XDG_STATE_HOME = kState;
    Module.addRunDependency('vrchovar-files');
    FS.syncfs(true, (error) => {
      if (error) showStatus('The files kept in the browser cannot be read: ' + error, true);
      Module.removeRunDependency('vrchovar-files');
    });
  }],
  onRuntimeInitialized: () => {
    giveSamplesOnce();
    FS.chdir(kHome);
    watchChanges();
    storage.sync();
    wirePage();
    focusProgram();
  },
  onExit: (code) => {
    page.ended = true;
    storage.sync();
    const text = code === 0 ? 'Vrchovar has ended.' : 'Vrchovar has ended with exit code ' + code + '.';
    showMessage(text, code === 0 ? '' : page.stderr.join('\n'));
  },
  onAbort: (what) => fail(String(what)),
};

window.vrchovarPage = { storage, addFiles, visibleFiles };
