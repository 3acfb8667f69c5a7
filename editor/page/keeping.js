// Nothing is lost: after every whole edit, undo, redo and save, the session's rooms and
// history go to this browser's storage; at start what was kept and not saved is offered
// back; and the page asks before it is left with changes not saved.
import { $ } from './view.js';
import { doc } from './document.js';
import { formDirty } from './entity-form.js';
import { keepWork, keptWork, openStorage } from './storage.js';

let world = '';
let lastKeep = Promise.resolve('');

// Resolves once everything done so far is kept (or could not be).
export function whenKept() {
  return lastKeep;
}

function tellTrouble(why) {
  $('keeping').textContent = why
    ? `Your changes are not kept in this browser: ${why}. Save them to keep them.` : '';
}

function keep() {
  lastKeep = keepWork(world, Object.assign(doc.kept(), { keptAt: Date.now() }));
  lastKeep.then(tellTrouble);
}

// Resolves once the author has chosen to restore the kept changes or to let them go.
function offer(record) {
  const dialog = $('restore-dialog');
  const when = new Date(record.keptAt || 0).toLocaleString();
  $('restore-text').textContent =
    `Changes to ${record.unsaved.join(', ')} were not saved (kept ${when}). Restore them?`;
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => {
      if (dialog.returnValue === 'restore') {
        const why = doc.restore(record);
        if (why)
          tellTrouble(`the kept changes could not be restored: ${why}`);
      }
      resolve();
    }, { once: true });
    dialog.showModal();
  });
}

// `worldName`: what the server calls this world (its rooms folder).
export async function startKeeping(worldName) {
  world = worldName;
  const trouble = await openStorage();
  tellTrouble(trouble);
  lastKeep = Promise.resolve(trouble);
  const record = await keptWork(world);
  if (record && Array.isArray(record.unsaved) && record.unsaved.length > 0) {
    await offer(record);
    // What is kept now stands for the page as it is, restored or let go.
    keep();
  }
  doc.listen((change) => {
    if (change.final || change.saved)
      keep();
  });
  window.addEventListener('beforeunload', (event) => {
    if (doc.unsaved().length === 0 && !formDirty())
      return;
    event.preventDefault();
    event.returnValue = '';
  });
}
