// The program's files in the browser's storage. Each file of the kept folders (the program's folder
// and its state folder, where the recovery folder is) is one record of IndexedDB, keyed by its
// path; the program works on emscripten's in-memory file system, and this store keeps the two in
// step one file at a time. The program's file calls wait for it (src/host/web/web_files.cpp): a
// change is made in memory only once its transaction has completed, and a listing or a status
// first reads the records again, so that the files another page saved meanwhile are seen. No
// operation writes a whole folder or removes a record it did not itself write or delete. Hidden
// files (the temporary files of a save, renamed into place when complete) live in memory only.
// Without IndexedDB, or when it cannot be opened, the files live in memory only and the page says
// so.
'use strict';

const vrchovarStore = (() => {
  const kDatabase = 'vrchovar';
  const kRecords = 'files';
  // A transaction that has not completed by then is aborted and counts as failed.
  const kTransactionTimeoutMs = 10000;
  // The answers of the program's calls, as src/host/web/web_files.cpp reads them.
  const Result = {kept: 0, noRoom: 1, nameTaken: 2, failed: 3};

  let folders = [];
  let database = null;  // null: the files live in memory only
  // What this page last read or wrote of each record: a stamp that changes with every write.
  const stamps = new Map();
  const pageId = Math.random().toString(36).slice(2);
  let writes = 0;

  const store = {
    Result,
    // Says what went wrong with the storage, in plain words, and whether the relief in memory is
    // all there is of the work; set by the page.
    onProblem: (text, reliefAtRisk) => console.warn(text),
    // Told of every record this page wrote or removed.
    onChange: () => {},
    // Told of every file the program saved (renamed into place), once it is kept.
    onSaved: (path) => {},
    inMemoryOnly: () => database === null,
  };

  function normalise(path) {
    const absolute = path.startsWith('/') ? path : FS.cwd() + '/' + path;
    const parts = [];
    for (const part of absolute.split('/')) {
      if (part === '' || part === '.') continue;
      if (part === '..') parts.pop(); else parts.push(part);
    }
    return '/' + parts.join('/');
  }

  function baseName(path) {
    return path.slice(path.lastIndexOf('/') + 1);
  }

  function folderOf(path) {
    return path.slice(0, path.lastIndexOf('/')) || '/';
  }

  // Whether a path names a file this store keeps.
  function kept(path) {
    return folders.some((folder) => path.startsWith(folder + '/')) &&
      !baseName(path).startsWith('.');
  }

  function newStamp() {
    writes += 1;
    return pageId + '-' + writes;
  }

  function exists(path) {
    return FS.analyzePath(path).exists;
  }

  function readIfFile(path) {
    try {
      return FS.isFile(FS.stat(path).mode) ? FS.readFile(path) : null;
    } catch (error) {
      return null;
    }
  }

  function writeInMemory(path, bytes) {
    FS.mkdirTree(folderOf(path));
    FS.writeFile(path, bytes);
  }

  function removeInMemory(path) {
    try { FS.unlink(path); } catch (ignored) {}
  }

  // What a failed transaction's error means for the program.
  function resultOf(error) {
    return error && error.name === 'QuotaExceededError' ? Result.noRoom : Result.failed;
  }

  function reasonOf(error) {
    if (!error) return 'it did not finish in time';
    if (error.name === 'QuotaExceededError') return 'the storage the browser gives this page is full';
    return error.message || error.name;
  }

  // Runs work(records, transaction) in one transaction; resolves to {result, error, value} once
  // it has completed or failed. work may set transaction.refusal to abort with that result.
  function transact(mode, work) {
    return new Promise((resolve) => {
      let transaction;
      try {
        transaction = database.transaction(kRecords, mode);
      } catch (error) {
        resolve({result: resultOf(error), error});
        return;
      }
      const answer = {result: Result.kept, error: null, value: undefined};
      const timer = setTimeout(() => {
        try { transaction.abort(); } catch (ignored) {}
      }, kTransactionTimeoutMs);
      transaction.oncomplete = () => {
        clearTimeout(timer);
        resolve(answer);
      };
      transaction.onabort = () => {
        clearTimeout(timer);
        const refusal = transaction.refusal;
        resolve({result: refusal !== undefined ? refusal : resultOf(transaction.error),
                 error: transaction.error, value: answer.value});
      };
      try {
        work(transaction.objectStore(kRecords), transaction, answer);
      } catch (error) {
        try { transaction.abort(); } catch (ignored) {}
      }
    });
  }

  function record(bytes) {
    return {bytes, stamp: newStamp(), time: Date.now()};
  }

  function failedChange(path, answer) {
    if (answer.result === Result.nameTaken) return;
    store.onProblem('The browser did not keep ' + baseName(path) + ' (' + reasonOf(answer.error) +
                    '): that change is not saved. Download the relief to keep it.', true);
  }

  // Puts the records and removes the paths in one transaction; the stamps follow when it has
  // completed.
  async function change(puts, removals, check) {
    const written = puts.map(([path, bytes]) => [path, record(bytes)]);
    const answer = await transact('readwrite', (records, transaction, out) => {
      const write = () => {
        for (const [path, value] of written) records.put(value, path);
        for (const path of removals) records.delete(path);
      };
      if (!check) return write();
      check(records, transaction, write);
    });
    if (answer.result !== Result.kept) {
      failedChange((written[0] || [removals[0]])[0], answer);
      return answer.result;
    }
    for (const [path, value] of written) stamps.set(path, value.stamp);
    for (const path of removals) stamps.delete(path);
    store.onChange();
    return Result.kept;
  }

  // Brings one path of memory up to its record: a newer record is written into memory, a record
  // that this page knew and another removed is removed from memory too.
  function follow(path, value) {
    if (value && value.bytes) {
      if (stamps.get(path) !== value.stamp) {
        writeInMemory(path, value.bytes);
        stamps.set(path, value.stamp);
      }
    } else if (stamps.has(path)) {
      removeInMemory(path);
      stamps.delete(path);
    }
  }

  // The program's calls.

  // A change of a kept file while the files live in memory only: the page's lists follow it once
  // the program has made it.
  function inMemory() {
    setTimeout(() => store.onChange(), 0);
    return Result.kept;
  }

  store.refresh = async (name) => {
    const path = normalise(name);
    if (!database || !kept(path)) return;
    const answer = await transact('readonly', (records, transaction, out) => {
      records.get(path).onsuccess = (event) => { out.value = event.target.result; };
    });
    if (answer.result === Result.kept) follow(path, answer.value);
  };

  store.refreshFolder = async (name) => {
    const folder = normalise(name);
    if (!database || !folders.some((kept) => (folder + '/').startsWith(kept + '/'))) return;
    const answer = await transact('readonly', (records, transaction, out) => {
      const range = IDBKeyRange.bound(folder + '/', folder + '/\uffff');
      const request = records.openCursor(range);
      out.value = new Map();
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor) return;
        if (folderOf(cursor.key) === folder) out.value.set(cursor.key, cursor.value);
        cursor.continue();
      };
    });
    if (answer.result !== Result.kept) return;
    for (const [path, value] of answer.value) follow(path, value);
    for (const path of [...stamps.keys()]) {
      if (folderOf(path) === folder && !answer.value.has(path)) follow(path, null);
    }
  };

  store.closing = async (handle) => {
    const stream = FS.getStream(handle);
    if (!stream || (stream.flags & 3) === 0) return Result.kept;
    const path = normalise(stream.path);
    if (!kept(path)) return Result.kept;
    if (!database) return inMemory();
    return change([[path, FS.readFile(path)]], []);
  };

  store.replacing = async (fromName, toName) => {
    const from = normalise(fromName);
    const to = normalise(toName);
    if (!kept(to)) return Result.kept;
    const result = database ? await change([[to, FS.readFile(from)]], stamps.has(from) ? [from] : [])
                            : inMemory();
    if (result === Result.kept) setTimeout(() => store.onSaved(to), 0);
    return result;
  };

  store.publishing = async (fromName, toName) => {
    const from = normalise(fromName);
    const to = normalise(toName);
    if (!kept(to)) return Result.kept;
    if (exists(to)) return Result.nameTaken;
    if (!database) return inMemory();
    return change([[to, FS.readFile(from)]], stamps.has(from) ? [from] : [],
                  (records, transaction, write) => {
                    records.getKey(to).onsuccess = (event) => {
                      if (event.target.result === undefined) return write();
                      transaction.refusal = Result.nameTaken;
                      transaction.abort();
                    };
                  });
  };

  store.removing = async (name) => {
    const path = normalise(name);
    if (!kept(path)) return Result.kept;
    if (!database) return inMemory();
    return change([], [path]);
  };

  // The page's own changes: a file added whole, or removed; true when it was kept.

  store.add = async (path, bytes) => {
    if (database && await change([[path, bytes]], []) !== Result.kept) return false;
    writeInMemory(path, bytes);
    return true;
  };

  store.remove = async (path) => {
    if (database && await change([], [path]) !== Result.kept) return false;
    removeInMemory(path);
    return true;
  };

  // Writes the file into memory at once and then into the storage; resolves to whether the
  // storage kept it. For a page being left, which cannot wait.
  store.addAtOnce = (path, bytes) => {
    writeInMemory(path, bytes);
    return database ? change([[path, bytes]], []).then((result) => result === Result.kept)
                    : Promise.resolve(false);
  };

  // Adds the file under this name only when no file has it yet, in memory or in the storage.
  store.addNew = async (path, bytes) => {
    if (exists(path)) return Result.nameTaken;
    if (database) {
      const result = await change([[path, bytes]], [], (records, transaction, write) => {
        records.getKey(path).onsuccess = (event) => {
          if (event.target.result === undefined) return write();
          transaction.refusal = Result.nameTaken;
          transaction.abort();
        };
      });
      if (result !== Result.kept) return result;
    }
    writeInMemory(path, bytes);
    return Result.kept;
  };

  // A mark of the page's own (not a file), such as "the samples were given".
  store.hasMark = async (mark) => {
    if (!database) return false;
    const answer = await transact('readonly', (records, transaction, out) => {
      records.getKey('#' + mark).onsuccess = (event) => { out.value = event.target.result; };
    });
    return answer.result === Result.kept && answer.value !== undefined;
  };

  store.setMark = async (mark) => {
    if (!database) return;
    await transact('readwrite', (records) => records.put(true, '#' + mark));
  };

  // The start.

  function openDatabase() {
    return new Promise((resolve, reject) => {
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        reject(new Error('this browser gives the page no IndexedDB'));
        return;
      }
      const timer = setTimeout(() => reject(new Error('it did not open in time')),
                               kTransactionTimeoutMs);
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(kRecords);
      request.onsuccess = () => {
        clearTimeout(timer);
        const opened = request.result;
        if (!opened || !opened.objectStoreNames || !opened.objectStoreNames.contains(kRecords)) {
          reject(new Error('it opened without its records'));
          return;
        }
        // A newer page of another version wants the database: this one lets it go.
        opened.onversionchange = () => opened.close();
        resolve(opened);
      };
      request.onerror = () => {
        clearTimeout(timer);
        reject(request.error || new Error('it could not be opened'));
      };
      request.onblocked = () => {};
    });
  }

  async function readEverything() {
    const answer = await transact('readonly', (records, transaction, out) => {
      out.value = [];
      const request = records.openCursor();
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor) return;
        out.value.push([cursor.key, cursor.value]);
        cursor.continue();
      };
    });
    if (answer.result !== Result.kept) throw answer.error || new Error('it could not be read');
    return answer.value;
  }

  // Opens the storage and reads every kept file into memory. Resolves in any case: when the storage
  // cannot serve, the files live in memory only and onProblem has said so.
  store.start = async (keptFolders) => {
    folders = keptFolders;
    for (const folder of folders) FS.mkdirTree(folder);
    try {
      database = await openDatabase();
      for (const [path, value] of await readEverything()) {
        if (typeof path === 'string' && path.startsWith('/') && kept(path)) follow(path, value);
      }
    } catch (error) {
      if (database) database.close();
      database = null;
      store.onProblem('The browser\'s storage cannot be used (' + reasonOf(error) + '): the ' +
                      'files live in this page\'s memory only, and nothing saved will outlive ' +
                      'the page. Download a relief to keep it.', true);
    }
  };

  // The records of a folder as they are now: [{name, bytes, time}], for the page's lists.
  store.list = async (folder) => {
    await store.refreshFolder(folder);
    let names = [];
    try {
      names = FS.readdir(folder).filter((name) => !name.startsWith('.') &&
                                        readIfFile(folder + '/' + name) !== null);
    } catch (ignored) {}
    return names.map((name) => ({name, path: folder + '/' + name}));
  };

  return store;
})();
