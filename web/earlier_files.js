// The files that the page's earlier builds kept: one database per folder ("/reliefs", "/state"),
// each written whole by emscripten's file system sync. At the first start of this build they are
// brought into the store once, each file that has no record yet under its own path; the earlier
// databases are left as they were.
'use strict';

const vrchovarEarlierFiles = (() => {
  const kBrought = 'earlier-files-brought';  // the store's mark once they were brought
  const kFileMode = 0o100000;
  const kModeKind = 0o170000;

  function readFolder(name) {
    return new Promise((resolve) => {
      const request = indexedDB.open(name);
      request.onerror = () => resolve([]);
      request.onsuccess = () => {
        const database = request.result;
        if (!database.objectStoreNames.contains('FILE_DATA')) {
          database.close();
          resolve([]);
          return;
        }
        const entries = [];
        const cursor = database.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (!at) {
            database.close();
            resolve(entries);
            return;
          }
          entries.push([at.key, at.value]);
          at.continue();
        };
        cursor.onerror = () => resolve(entries);
      };
    });
  }

  // The earlier files of these folders; the samples' mark comes with them.
  async function bring(folders, samplesMark) {
    if (vrchovarStore.inMemoryOnly() || await vrchovarStore.hasMark(kBrought)) return;
    let names = [];
    try {
      names = (await indexedDB.databases()).map((database) => database.name);
    } catch (error) {
      return;
    }
    for (const folder of folders.filter((folder) => names.includes(folder))) {
      for (const [path, value] of await readFolder(folder)) {
        const file = value && value.contents instanceof Uint8Array &&
          (value.mode & kModeKind) === kFileMode;
        if (!file || typeof path !== 'string') continue;
        const name = path.slice(path.lastIndexOf('/') + 1);
        if (name === '.samples-given') {
          await vrchovarStore.setMark(samplesMark);
        } else if (!name.startsWith('.')) {
          await vrchovarStore.addNew(path, value.contents);
        }
      }
    }
    await vrchovarStore.setMark(kBrought);
  }

  return {bring};
})();
