// A question to the author in the page's own dialog: the text and a button per choice,
// and Cancel. Resolves with the chosen value, or '' for Cancel and Esc.
import { $ } from './view.js';

export function ask(text, choices) {
  const dialog = $('ask-dialog');
  $('ask-text').textContent = text;
  const buttons = $('ask-choices');
  buttons.textContent = '';
  for (const { value, label } of choices.concat([{ value: '', label: 'Cancel' }])) {
    const button = document.createElement('button');
    button.value = value;
    button.id = `ask-${value || 'cancel'}`;
    button.textContent = label;
    buttons.appendChild(button);
  }
  dialog.returnValue = '';
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
    dialog.showModal();
  });
}
