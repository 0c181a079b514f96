// The direction switch: a track button with role "switch" and its knob. It
// keeps no state of its own; it shows the state it is given and reports each
// toggle through onChange. Click and Space toggle; Enter does nothing.
import type { ComponentChildren } from 'preact';
import { useId } from 'preact/hooks';

export interface DirectionSwitchProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  className: string;
  // The accessible name: what the switch turns on.
  label: string;
  children?: ComponentChildren;
}

// What a key event on the track does. The browser activates a focused button
// by itself (Space on key-up, Enter on key-press); those activations are
// suppressed so that one Space press toggles exactly once and Enter never does.
export type KeyAction = 'toggle' | 'suppress' | 'none';

export function switchKeyAction(type: string, key: string): KeyAction {
  const space = key === ' ' || key === 'Spacebar';
  if (space && type === 'keyup') return 'toggle';
  if (space && (type === 'keydown' || type === 'keypress')) return 'suppress';
  if (key === 'Enter' && type === 'keypress') return 'suppress';
  return 'none';
}

export function DirectionSwitch({
  checked,
  onChange,
  className,
  label,
  children,
}: DirectionSwitchProps) {
  const id = `lexivane-switch-${useId()}`;
  const onKey = (event: KeyboardEvent) => {
    const action = switchKeyAction(event.type, event.key);
    if (action === 'none') return;
    event.preventDefault();
    if (action === 'toggle') onChange(!checked);
  };
  return (
    <button
      type="button"
      role="switch"
      tabindex={0}
      aria-checked={checked ? 'true' : 'false'}
      aria-label={label}
      id={id}
      class={className}
      onClick={(event) => {
        event.preventDefault();
        onChange(!checked);
      }}
      onKeyDown={onKey}
      onKeyUp={onKey}
      onKeyPress={onKey}
    >
      {children}
    </button>
  );
}
