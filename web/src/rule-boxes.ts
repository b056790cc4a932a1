// The rules' check boxes of a view ("Exact", "No leading minus", the five
// signs, "Uncut"), by the ids `${prefix}-exact`, `${prefix}-nolead`,
// `${prefix}-sign-0` to 4 and `${prefix}-uncut`, each with its reason beside it.
// The box of ^ (4) is enabled only while "Exact" is checked.
import type { Rules } from "./engine";
import { reasons } from "./address";
import { byId, showReason } from "./dom";

export interface RuleFields {
  exact: boolean;
  noLeadingMinus: boolean;
  signs: string; // the allowed signs, in the order "+-*/^"
  uncut: boolean;
}

export class RuleBoxes {
  readonly exact: HTMLInputElement;
  readonly noLead: HTMLInputElement;
  readonly uncut: HTMLInputElement;
  readonly signBoxes: HTMLInputElement[];
  private readonly signsReason: string;

  constructor(prefix: string, changed: () => void) {
    this.exact = byId<HTMLInputElement>(`${prefix}-exact`);
    this.noLead = byId<HTMLInputElement>(`${prefix}-nolead`);
    this.uncut = byId<HTMLInputElement>(`${prefix}-uncut`);
    this.signBoxes = [0, 1, 2, 3, 4].map((i) => byId<HTMLInputElement>(`${prefix}-sign-${i}`));
    this.signsReason = `${prefix}-signs-reason`;
    for (const box of [this.exact, this.noLead, this.uncut]) {
      box.addEventListener("change", () => {
        showReason(box, `${box.id}-reason`, null);
        if (box === this.exact) this.allowPower();
        changed();
      });
    }
    this.allowPower();
    for (const box of this.signBoxes) {
      box.addEventListener("change", () => {
        showReason(this.signBoxes[0], this.signsReason, null);
        changed();
      });
    }
  }

  fields(): RuleFields {
    return {
      exact: this.exact.checked,
      noLeadingMinus: this.noLead.checked,
      signs: this.signBoxes
        .filter((box) => box.checked)
        .map((box) => box.dataset.sign)
        .join(""),
      uncut: this.uncut.checked,
    };
  }

  set(fields: RuleFields): void {
    this.exact.checked = fields.exact;
    this.noLead.checked = fields.noLeadingMinus;
    this.uncut.checked = fields.uncut;
    for (const box of this.signBoxes) box.checked = fields.signs.includes(box.dataset.sign ?? "");
    for (const box of [this.exact, this.noLead, this.uncut]) showReason(box, `${box.id}-reason`, null);
    showReason(this.signBoxes[0], this.signsReason, null);
    if (fields.signs.includes("^") && !fields.exact) {
      showReason(this.signBoxes[0], this.signsReason, reasons.powerNeedsExact);
    }
    this.allowPower();
  }

  // The box of ^ follows "Exact": cleared and disabled without it, and says why.
  private allowPower(): void {
    const power = this.signBoxes[4];
    if (!this.exact.checked) power.checked = false;
    power.disabled = !this.exact.checked;
    power.title = this.exact.checked
      ? "Powers: a^b for a whole b; a value past 64 bits in lowest terms is too large"
      : reasons.powerNeedsExact;
  }

  // A value of a link refused beside its control.
  refuse(field: keyof RuleFields, reason: string): void {
    if (field === "signs") showReason(this.signBoxes[0], this.signsReason, reason);
    else {
      const box = field === "exact" ? this.exact : field === "uncut" ? this.uncut : this.noLead;
      showReason(box, `${box.id}-reason`, reason);
    }
  }

  // The rules for the engine; null when no sign is allowed (refused beside the signs).
  rules(): Rules | null {
    const { exact, noLeadingMinus, signs, uncut } = this.fields();
    showReason(this.signBoxes[0], this.signsReason, null);
    if (signs.length === 0) {
      showReason(this.signBoxes[0], this.signsReason, reasons.noSign);
      this.signBoxes[0].focus();
      return null;
    }
    return { exact, leadingMinus: !noLeadingMinus, signs, uncut };
  }
}

// Whether rules are those a run plays by unless told otherwise.
export function usualRules(fields: RuleFields, allSigns: string): boolean {
  return !fields.exact && !fields.noLeadingMinus && !fields.uncut && fields.signs === allSigns;
}
