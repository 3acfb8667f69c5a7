// The author's work kept in this browser as it is made (IndexedDB), so that a reload, a
// crash or a closed tab loses nothing: one record a world, under the name of its rooms
// folder, holding the session's rooms and history. Storage that is full, refused or
// broken is told in words, and editing goes on without it.
const DATABASE = 'tarviks-quest-editor';
const STORE = 'worlds';

let database = null;
let trouble = '';
let writing = Promise.resolve();
let waiting = null; // the newest record not yet written: older ones are not worth writing

function words(error) {
  const name = error && error.name;
  if (name === 'QuotaExceededError')
    return "this browser's storage is full";
  if (name === 'SecurityError' || name === 'InvalidStateError')
    return 'this browser does not let the page keep anything';
  return `this browser's storage failed (${(error && error.message) || 'no reason given'})`;
}

function request(operation) {
  return new Promise((resolve, reject) => {
    operation.onsuccess = () => resolve(operation.result);
    operation.onerror = () => reject(operation.error);
  });
}

// '' when work can be kept, else why not.
export async function openStorage() {
  try {
    const opening = indexedDB.open(DATABASE, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(STORE);
    database = await request(opening);
    trouble = '';
  } catch (error) {
    database = null;
    trouble = words(error);
  }
  return trouble;
}

export function storageTrouble() {
  return trouble;
}

// The record kept for the world, or null.
export async function keptWork(world) {
  if (!database)
    return null;
  try {
    const found = await request(database.transaction(STORE).objectStore(STORE).get(world));
    return found && typeof found.state === 'string' ? found : null;
  } catch (error) {
    trouble = words(error);
    return null;
  }
}

async function write(world) {
  const record = waiting;
  waiting = null;
  if (!record || !database)
    return;
  try {
    const transaction = database.transaction(STORE, 'readwrite');
    transaction.objectStore(STORE).put(record, world);
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    });
    trouble = '';
  } catch (error) {
    trouble = words(error);
  }
}

// Keeps the record for the world; resolves with '' or why it could not be kept.
export function keepWork(world, record) {
  waiting = record;
  writing = writing.then(() => write(world));
  return writing.then(() => trouble);
}
